#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "formats/gdal_sheet.h"
#include "text/sheet_points.h"

namespace wayfrel {

// The rows of a sheet file (IsSheetFile: .xlsx, .ods, .csv) named exactly as
// the system gives it: .xlsx and .ods through GDAL (the sheet named `sheet`,
// or the first); .csv decoded as a point list is (UTF-8, UTF-16 with its
// byte-order mark, else GB18030: Excel saves CSV in the Chinese code page)
// and then split by GDAL. The Chinese message when the file cannot be read.
std::variant<Sheet, QString> ReadSheetFile(const QByteArray& nativePath,
                                           const std::optional<std::string>& sheet);

// The text of a points file for the list readers: a point list as it is
// (ReadListFile: UTF-8, UTF-16, GB18030), or a sheet made into one by
// SheetAsListText with `columns` (line n of the text is row n of the sheet):
// an .xlsx or .ods file (the sheet named `sheet`, or the first), or a .csv
// file whose first row names a column (a CSV file without such a heading
// stays a point list). `prefix` gets "<sheet> " to put before the list
// readers' "第N行…" messages, empty for a list. `keepOthers` as
// SheetAsListText takes it. None, with `error` set (in
// Chinese, naming the file, or the sheet, row and column), when the file
// cannot be read.
std::optional<std::string> ReadPointsFileText(const QString& path,
                                              const std::optional<std::string>& sheet,
                                              const std::vector<ListColumn>& columns,
                                              QString* prefix, QString* error,
                                              bool keepOthers = false);
// The same for a file named exactly as the system gives it (argv's bytes: a
// name in a legacy code page stays what it is); empty or "-": standard input.
std::optional<std::string> ReadPointsFileText(const QByteArray& nativePath,
                                              const std::optional<std::string>& sheet,
                                              const std::vector<ListColumn>& columns,
                                              QString* prefix, QString* error,
                                              bool keepOthers = false);

// A sheet's points (ReadSheetPoints: by heading, or in list order) as the
// text of a point list for the windows' list boxes: "name,X,Y" or
// "name,B,L", with ",H" when `withHeight` and the point has one; numbers in
// their shortest exact form, CR LF. False with `error` set when the sheet or
// a cell cannot be read. A .csv file without a heading the sheet reader knows
// (or one GDAL cannot split) leaves `text` null: it is a point list, to be
// read as one.
bool ReadSheetAsListText(const QString& path, bool geographic, bool withHeight, QString* text,
                         QString* error);

// The columns of a common-point list (name, X, Y, H, B, L, H84) and the
// headings that name them.
const std::vector<ListColumn>& CommonPointColumns();

}  // namespace wayfrel
