#include "parcel_transform.h"

#include <variant>

#include "batch_run.h"
#include "command_line.h"
#include "formats/system_rows.h"
#include "geodesy/arithmetic_error.h"
#include "io/atomic_writer.h"
#include "io/list_file.h"
#include "io/parcel_files.h"
#include "io/text_decoding.h"
#include "text/system_point_list.h"

namespace wayfrel {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A point list through the transformation, as transform converts one.
FileOutcome TransformListFile(const Transformation& transformation, bool backwards,
                              PlaneFormat format, const QByteArray& input,
                              const QByteArray& output) {
    QString error;
    const std::optional<QByteArray> bytes = ReadInputFile(input, &error);
    if (!bytes) {
        return {false, error};
    }
    const std::optional<QString> text = DecodeListText(*bytes, &error);
    if (!text) {
        return {false, error};
    }
    const bool inGeographic =
        backwards ? transformation.target.IsGeographic() : transformation.source.IsGeographic();
    const bool outGeographic =
        backwards ? transformation.source.IsGeographic() : transformation.target.IsGeographic();
    const auto list = ReadSystemPointList(text->toStdString(), inGeographic);
    if (const auto* e = std::get_if<SystemListError>(&list)) {
        return {false, Text(e->message)};
    }
    const auto& points = std::get<std::vector<SystemListPoint>>(list);
    std::vector<PlaneRow> rows;
    rows.reserve(points.size());
    try {
        const Transformer transformer(transformation);
        for (const SystemListPoint& p : points) {
            SystemPoint out;
            try {
                out = backwards ? transformer.ConvertBack(p.point) : transformer.Convert(p.point);
            } catch (const ArithmeticError&) {
                return {false, QString("第%1行“%2”：无法转换").arg(p.line).arg(Text(p.name))};
            }
            rows.push_back({p.name, out.x, out.y, out.h});
        }
    } catch (const ArithmeticError& e) {
        return {false, QString("坐标系无法使用：%1").arg(Text(e.what()))};
    }
    const std::string written = FormatSystemRows(rows, outGeographic, format);
    const std::string_view view(written);
    if (!WriteFileAtomically(output, std::span(&view, 1), &error)) {
        return {false, error};
    }
    return {true, QString("%1个点").arg(rows.size())};
}

}  // namespace

int TransformParcelCommand(const CommandLine& command, const Transformation& transformation,
                           const QByteArray& inputPath, const QByteArray& outputPath,
                           const QString& outputName, std::optional<ParcelEncoding> encoding) {
    auto converted = ConvertParcelPath(inputPath, transformation, encoding);
    if (auto* error = std::get_if<QString>(&converted)) {
        for (const QString& line : error->split('\n')) {
            command.error(line);
        }
        return kExitFailed;
    }
    const ConvertedParcels& result = std::get<ConvertedParcels>(converted);
    for (const QString& finding : result.findings) {
        command.error(finding);
    }
    return WriteOutput(
        command,
        std::string_view(result.bytes.constData(), static_cast<std::size_t>(result.bytes.size())),
        outputPath, outputName);
}

int TransformBatch(const CommandLine& command, const Transformation& transformation, bool backwards,
                   const QStringList& arguments, const QString& outputFolder, PlaneFormat format,
                   std::optional<ParcelEncoding> encoding) {
    const FileJob job = [&](const QByteArray& input, const QByteArray& output) -> FileOutcome {
        if (!IsParcelPath(input)) {
            return TransformListFile(transformation, backwards, format, input, output);
        }
        if (backwards) {
            return {false, "报盘文件只能正向转换"};
        }
        auto converted = ConvertParcelPath(input, transformation, encoding);
        if (auto* error = std::get_if<QString>(&converted)) {
            return {false, *error};
        }
        const ConvertedParcels& result = std::get<ConvertedParcels>(converted);
        QString error;
        const std::string_view bytes(result.bytes.constData(),
                                     static_cast<std::size_t>(result.bytes.size()));
        if (!WriteFileAtomically(output, std::span(&bytes, 1), &error)) {
            return {false, error};
        }
        QString text = QString("%1块地，%2个界址点").arg(result.parcels).arg(result.points);
        if (!result.findings.isEmpty()) {
            text += QString("（审核提示%1条：%2）")
                        .arg(result.findings.size())
                        .arg(result.findings.front());
        }
        return {true, text};
    };
    return RunBatch(command, arguments, outputFolder, job, 2);
}

}  // namespace wayfrel
