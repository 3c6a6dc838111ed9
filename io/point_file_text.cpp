/*
 * Reads a point file into the text the windows' list boxes take, choosing between the sheet
 * reader, the plain list reader and a CASS conversion of the list text.
 */
#include "io/point_file_text.h"

#include <QFile>
#include <string>
#include <variant>

#include "formats/gdal_sheet.h"
#include "io/list_file.h"
#include "io/sheet_file.h"
#include "text/cass_list.h"

namespace wayfrel {

std::optional<QString> ReadPointFileForBox(const QString& path, bool geographic, bool cass,
                                           bool withHeight, QString* error) {
    // CASS files skip the sheet reader even when their path would pass IsSheetFile.
    if (!cass && IsSheetFile(QFile::encodeName(path).toStdString())) {
        QString text;
        if (!ReadSheetAsListText(path, geographic, withHeight, &text, error)) {
            return std::nullopt;
        }
        if (!text.isNull()) {
            return text;
        }
        // A CSV file without a heading the sheet reader knows: a list.
    }
    std::optional<QString> text = ReadListFile(path, error);
    // Without cass the decoded list is returned as it is; a failed read returns ReadListFile's
    // none.
    if (!text || !cass) {
        return text;
    }
    const auto list = CassToPointList(text->toStdString());
    if (const auto* cassError = std::get_if<CassListError>(&list)) {
        *error = QString::fromStdString(cassError->message);
        return std::nullopt;
    }
    return QString::fromStdString(std::get<std::string>(list));
}

}  // namespace wayfrel
