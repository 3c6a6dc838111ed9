#pragma once

// Submission files (坐标报盘) for the commands and the windows: read from a path in the
// encoding they came in, written back in it (or another).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "formats/parcel_file.h"
#include "geodesy/transformation.h"
#include "parcel_text.h"

namespace wayfrel {

// Whether the file at `path` (bytes as the system gives them) opens with
// "[属性描述]" in UTF-8 or GBK. False for standard input ("" or "-").
bool IsParcelPath(const QByteArray& path);

struct LoadedParcelFile {
    ParcelFile file;
    ParcelEncoding encoding = ParcelEncoding::kUtf8;
};

// The file read and decoded; else the reasons, one line each (every line of
// the file that does not read).
std::variant<LoadedParcelFile, QString> LoadParcelFile(const QByteArray& path);

// The reviewer's findings on the file in its own system, one per line.
QStringList ParcelFindings(const ParcelFile& file);

// A converted file's bytes with what it held; else the reason.
struct ConvertedParcels {
    QByteArray bytes;
    std::size_t parcels = 0;
    std::size_t points = 0;
    QStringList findings;  // on the input
};
std::variant<ConvertedParcels, QString> ConvertParcelPath(const QByteArray& path,
                                                          const Transformation& transformation,
                                                          std::optional<ParcelEncoding> encoding);

}  // namespace wayfrel
