/*
 * Builds GIS export files for points and writes them to disk. GisFilesOf uses the standard WGS-84
 * system when no system is given and hands on to GisFilesOnSystem, which fills a GisExport and
 * lets WriteGisFiles produce the bytes. WriteGisFilesAt then saves each returned file beside one
 * base path through the atomic writer, and NameEncodingNamed maps the commands' encoding names.
 */
#include "io/gis_output.h"

#include "formats/gdal_writer.h"
#include "io/atomic_writer.h"

namespace wayfrel {

std::vector<GisFile> GisFilesOf(std::vector<GisPoint> points,
                                const std::optional<CoordinateSystem>& system, bool withLine,
                                std::string lineName, GisFormat format, NameEncoding encoding,
                                std::string* warning) {
    return GisFilesOnSystem(system ? *system : StandardSystem(Datum::kWgs84), std::move(points),
                            withLine, std::move(lineName), format, encoding, warning);
}

std::vector<GisFile> GisFilesOnSystem(const CoordinateSystem& system, std::vector<GisPoint> points,
                                      bool withLine, std::string lineName, GisFormat format,
                                      NameEncoding encoding, std::string* warning) {
    GisExport data;
    data.system = system;
    // The eastings written carry the zone number: the file's false easting does too.
    if (data.system.projection && data.system.projection->zonePrefix != 0) {
        // With zonePrefix 39 and false easting 500000 this gives 39500000, matching eastings
        // written as 39xxxxxx; only data's copy changes, not the caller's system.
        data.system.projection->falseEasting += data.system.projection->zonePrefix * 1e6;
    }
    data.points = std::move(points);
    data.withLine = withLine;
    data.lineName = std::move(lineName);
    data.encoding = encoding;
    return WriteGisFiles(data, format, warning);
}

bool WriteGisFilesAt(const QByteArray& outputPath, GisFormat format,
                     const std::vector<GisFile>& files, QString* error) {
    QByteArray base = outputPath;
    const std::string_view extension = ExtensionOf(format);
    const QByteArray ext(extension.data(), static_cast<qsizetype>(extension.size()));
    // The path is lowercased only for the comparison, so an upper-case ending still matches; base
    // keeps its original case, and each suffix is appended to it.
    if (base.toLower().endsWith(ext)) {
        base.chop(ext.size());
    }
    // Files are written in order and the first failure returns at once, so files written before it
    // stay on disk.
    for (const GisFile& file : files) {
        const QByteArray path = base + QByteArray::fromStdString(file.suffix);
        QString reason;
        const std::string_view bytes = file.bytes;
        if (!WriteFileAtomically(path, std::span(&bytes, 1), &reason)) {
            *error = QString("无法写入“%1”：%2").arg(QString::fromLocal8Bit(path), reason);
            return false;
        }
    }
    return true;
}

std::optional<NameEncoding> NameEncodingNamed(const QString& name) {
    const QString lower = name.toLower();
    // The name is compared lowercased, so "GBK", "CP936" and "GB18030" all give kGbk.
    if (lower == "gbk" || lower == "cp936" || lower == "gb18030") {
        return NameEncoding::kGbk;
    }
    if (lower == "utf-8" || lower == "utf8") {
        return NameEncoding::kUtf8;
    }
    return std::nullopt;
}

}  // namespace wayfrel
