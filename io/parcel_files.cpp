/*
 * Finds, loads, reviews and converts parcel files. LoadParcelFile runs ReadInputFile,
 * DecodeParcelBytes and ReadParcelFile in turn and returns the first failure as text.
 * ConvertParcelPath loads a file, transforms it and encodes it again in the chosen encoding or the
 * one it was read in. It also counts parcels and points and adds the review findings of the input
 * file.
 */
#include "parcel_files.h"

#include <QFile>
#include <QStringEncoder>

#include "formats/parcel_review.h"
#include "geodesy/arithmetic_error.h"
#include "list_file.h"
#include "run/parcel_run.h"

namespace wayfrel {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool IsParcelPath(const QByteArray& path) {
    // Standard input is never taken as a parcel file and is not read here.
    if (path.isEmpty() || path == "-") {
        return false;
    }
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Only the first 4096 bytes are inspected.
    const QByteArray head = file.read(4096);
    if (LooksLikeParcelFile(
            std::string_view(head.constData(), static_cast<std::size_t>(head.size())))) {
        return true;
    }
    // GBK: the opening line re-encoded, then the same test on its UTF-8.
    QStringEncoder gb("GB18030");
    const QByteArray marker = gb.encode(QString::fromUtf8("[属性描述]"));
    qsizetype at = 0;
    while (at < head.size() &&
           (head[at] == ' ' || head[at] == '\t' || head[at] == '\r' || head[at] == '\n')) {
        ++at;
    }
    return head.mid(at).startsWith(marker);
}

std::variant<LoadedParcelFile, QString> LoadParcelFile(const QByteArray& path) {
    QString error;
    const std::optional<QByteArray> bytes = ReadInputFile(path, &error);
    if (!bytes) {
        return error;
    }
    std::optional<ParcelText> text = DecodeParcelBytes(*bytes, &error);
    if (!text) {
        return error;
    }
    auto read = ReadParcelFile(text->utf8);
    if (auto* errors = std::get_if<std::vector<ParcelError>>(&read)) {
        QStringList lines;
        for (const ParcelError& e : *errors) {
            lines << Text(e.message);
        }
        // Every parse error is kept, one per line.
        return lines.join('\n');
    }
    return LoadedParcelFile{std::get<ParcelFile>(std::move(read)), text->encoding};
}

QStringList ParcelFindings(const ParcelFile& file) {
    QStringList lines;
    try {
        // Building the projection or reviewing may throw ArithmeticError; it becomes one line, so
        // the findings are still returned.
        const SystemProjection projection(SystemOfParcelFile(file));
        for (const ParcelFinding& f : ReviewParcels(file, projection)) {
            lines << Text(f.message);
        }
    } catch (const ArithmeticError& e) {
        lines << QString("坐标系无法使用：%1").arg(Text(e.what()));
    }
    return lines;
}

std::variant<ConvertedParcels, QString> ConvertParcelPath(const QByteArray& path,
                                                          const Transformation& transformation,
                                                          std::optional<ParcelEncoding> encoding) {
    auto loaded = LoadParcelFile(path);
    if (auto* error = std::get_if<QString>(&loaded)) {
        return *error;
    }
    const LoadedParcelFile& in = std::get<LoadedParcelFile>(loaded);
    auto converted = TransformParcelFile(in.file, transformation);
    if (auto* error = std::get_if<std::string>(&converted)) {
        return Text(*error);
    }
    const ParcelFile& out = std::get<ParcelFile>(converted);
    const std::optional<QByteArray> bytes =
        EncodeParcelText(WriteParcelFile(out), encoding.value_or(in.encoding));
    if (!bytes) {
        return QString("无法按所选编码写出");
    }
    ConvertedParcels result;
    result.bytes = *bytes;
    result.parcels = out.parcels.size();
    for (const Parcel& p : out.parcels) {
        result.points += p.PointCount();
    }
    // The findings are those of the input file, not of the converted one.
    result.findings = ParcelFindings(in.file);
    return result;
}

}  // namespace wayfrel
