/*
 * Reads spreadsheet files (.xlsx and .ods through ReadSheet, .csv decoded by ReadListFile and
 * split by ReadCsvSheet) and turns them into point-list text for the list readers. ReadSheetFile
 * picks the reader by suffix. ReadPointsFileText builds list text from it through SheetAsListText.
 * ReadSheetAsListText formats parsed points itself. Both fall back to treating a CSV file as a
 * plain point list when it cannot be split or lacks a heading.
 */
#include "io/sheet_file.h"

#include <QFile>
#include <QFileInfo>
#include <charconv>

#include "formats/plane_formats.h"
#include "io/list_file.h"

namespace wayfrel {

std::variant<Sheet, QString> ReadSheetFile(const QByteArray& nativePath,
                                           const std::optional<std::string>& sheet) {
    const std::string path = nativePath.toStdString();
    // Any suffix other than csv, compared case-insensitively, goes to the GDAL sheet reader with
    // the raw path bytes. The `sheet` argument only matters on this branch.
    if (QFileInfo(QFile::decodeName(nativePath)).suffix().compare("csv", Qt::CaseInsensitive) !=
        0) {
        auto read = ReadSheet(path, sheet);
        if (auto* message = std::get_if<std::string>(&read)) {
            return QString::fromStdString(*message);
        }
        return std::get<Sheet>(std::move(read));
    }
    QString error;
    const std::optional<QString> text = ReadListFile(nativePath, &error);
    if (!text) {
        return error;
    }
    // The sheet is named after the file's bare name, not its full path, so messages and the
    // caller's prefix show only that name.
    auto read = ReadCsvSheet(QFileInfo(QFile::decodeName(nativePath)).fileName().toStdString(),
                             text->toStdString());
    if (auto* message = std::get_if<std::string>(&read)) {
        return QString::fromStdString(*message);
    }
    return std::get<Sheet>(std::move(read));
}

std::optional<std::string> ReadPointsFileText(const QString& path,
                                              const std::optional<std::string>& sheet,
                                              const std::vector<ListColumn>& columns,
                                              QString* prefix, QString* error, bool keepOthers) {
    return ReadPointsFileText(QFile::encodeName(path), sheet, columns, prefix, error, keepOthers);
}

std::optional<std::string> ReadPointsFileText(const QByteArray& native,
                                              const std::optional<std::string>& sheet,
                                              const std::vector<ListColumn>& columns,
                                              QString* prefix, QString* error, bool keepOthers) {
    // Cleared first so that every return through the list branch leaves the prefix empty.
    prefix->clear();
    // An empty name or "-" means standard input, which is never a sheet, so it goes straight to
    // ReadListFile.
    if (!native.isEmpty() && native != "-" && IsSheetFile(native.toStdString())) {
        auto read = ReadSheetFile(native, sheet);
        const bool csv = native.toLower().endsWith(".csv");
        if (const auto* message = std::get_if<QString>(&read)) {
            if (!csv) {
                *error = *message;
                return std::nullopt;
            }
            // A CSV file GDAL cannot split is read as a list below.
            read = Sheet{};
        }
        const Sheet& rows = std::get<Sheet>(read);
        const auto text = SheetAsListText(rows.rows, rows.name, columns, keepOthers);
        // For a CSV file the sheet text counts only when its first row is a heading. Otherwise,
        // and also when SheetAsListText fails, the CSV file is read again below as a plain list.
        if (const auto* list = std::get_if<SheetListText>(&text); list && (!csv || list->headed)) {
            *prefix = QString::fromStdString(rows.name) + " ";
            return list->text;
        }
        if (const auto* message = std::get_if<std::string>(&text); message && !csv) {
            *error = QString::fromStdString(*message);
            return std::nullopt;
        }
    }
    // This reached for plain lists, standard input and CSV files that were not accepted as sheets
    // above. In the last case the file is read a second time.
    const std::optional<QString> decoded = ReadListFile(native, error);
    if (!decoded) {
        return std::nullopt;
    }
    return decoded->toStdString();
}

bool ReadSheetAsListText(const QString& path, bool geographic, bool withHeight, QString* text,
                         QString* error) {
    *text = QString();
    auto read = ReadSheetFile(QFile::encodeName(path), std::nullopt);
    const bool csv = QFileInfo(path).suffix().compare("csv", Qt::CaseInsensitive) == 0;
    if (const auto* message = std::get_if<QString>(&read)) {
        if (csv) {
            return true;  // GDAL cannot split it: a point list
        }
        *error = *message;
        return false;
    }
    const Sheet& sheet = std::get<Sheet>(read);
    if (csv && !StartsWithHeading(sheet.rows, geographic)) {
        return true;  // no heading: a point list
    }
    const auto points = ReadSheetPoints(sheet.rows, sheet.name, geographic);
    if (const auto* message = std::get_if<std::string>(&points)) {
        *error = QString::fromStdString(*message);
        return false;
    }
    std::string list;
    // std::to_chars with no precision gives the shortest text that reads back as the same double,
    // for example 3512345.678 stays "3512345.678". Each value is preceded by its comma.
    const auto append = [&list](double value) {
        char digits[64];
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
        list += ',';
        list.append(digits, r.ptr);
    };
    for (const SheetPoint& point : std::get<std::vector<SheetPoint>>(points)) {
        list += ListSafeName(point.name);
        append(point.first);
        append(point.second);
        // The height is written only when asked for and present, so lines of one list can differ
        // in field count.
        if (withHeight && point.h) {
            append(*point.h);
        }
        list += "\r\n";
    }
    *text = QString::fromStdString(list);
    return true;
}

const std::vector<ListColumn>& CommonPointColumns() {
    // Built once on the first call; the returned reference stays valid for the rest of the
    // program.
    static const std::vector<ListColumn> columns = {
        {PointColumn::kName},      {PointColumn::kNorth},    {PointColumn::kEast},
        {PointColumn::kHeight},    {PointColumn::kLatitude}, {PointColumn::kLongitude},
        {PointColumn::kGpsHeight},
    };
    return columns;
}

}  // namespace wayfrel
