#pragma once

#include <QString>
#include <optional>

namespace wayfrel {

// A point file as the windows' list boxes take it (打开点列表… and 坐标转换's
// 打开文件… read through this one reader): a sheet by its headings (.xlsx,
// .ods, or a .csv whose first row names a column) as "name,X,Y" or
// "name,B,L" (`geographic`), with ",H" when `withHeight` and the row has
// one; a CASS file (`cass`: name,code,Y,X,H) as the list's name,X,Y line for
// line; anything else (.txt, .dat, a .csv without a heading) as the list it
// is, decoded as UTF-8, UTF-16 with its byte-order mark, else GB18030. None,
// with `error` in Chinese naming the file (or sheet, row and column, or line).
std::optional<QString> ReadPointFileForBox(const QString& path, bool geographic, bool cass,
                                           bool withHeight, QString* error);

}  // namespace wayfrel
