/*
 * Plans and runs a batch conversion of many files. PlanBatch expands the arguments into one
 * BatchFile per input and gives each an output path in the output folder. Before any work it marks
 * as refused a missing input, an output that resolves to an existing input, and a repeated output
 * name. TransformOneFile then converts one input: submission files go through ConvertParcelPath
 * and are written as the converted bytes, and every other file goes through ListFile, which
 * decodes, parses, checks and runs the transform before formatting rows. Both paths write through
 * the atomic writer, and BatchSummary turns the counts into the closing line.
 */
#include "batch_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <variant>

#include "atomic_writer.h"
#include "formats/system_rows.h"
#include "list_file.h"
#include "parcel_files.h"
#include "run/system_transform_run.h"
#include "text/system_point_list.h"
#include "text_decoding.h"

namespace wayfrel {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The buffer is handed over as a one-element span, so the atomic writer receives exactly one
// piece; the span points at the parameter, which lives until the call returns.
bool Write(const QByteArray& output, std::string_view bytes, QString* error) {
    return WriteFileAtomically(output, std::span(&bytes, 1), error);
}

// Going backwards reads points on the target's system and writes them on the source's, so whether
// each end is geographic is taken from the opposite system. Each step returns its own message on
// failure, and nothing is written until every point has run.
FileOutcome ListFile(const Transformation& transformation, bool backwards, PlaneFormat format,
                     const QByteArray& input, const QByteArray& output) {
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
    // The checks and the run of a single file's transform.
    if (const auto refusal = CheckSystemInput(points, transformation, backwards)) {
        return {false, Text(*refusal)};
    }
    const auto run = RunSystemTransformation(points, transformation, backwards, "--from");
    if (const auto* message = std::get_if<std::string>(&run)) {
        return {false, Text(*message)};
    }
    const SystemRunOutput& converted = std::get<SystemRunOutput>(run);
    std::vector<PlaneRow> rows;
    rows.reserve(points.size());
    // Pairs each input name with the converted point at the same index, so the written rows keep
    // the input's names and order.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SystemPoint& out = converted.points[i];
        rows.push_back({points[i].name, out.x, out.y, out.h});
    }
    if (!Write(output, FormatSystemRows(rows, outGeographic, format), &error)) {
        return {false, error};
    }
    // The success text counts rows: twelve points give "12个点".
    return {true, QString("%1个点").arg(rows.size())};
}

// A Shapefile's other files (.dbf, .shx, .prj, …) beside its .shp: read with
// it, not on their own.
bool IsShapefilePart(const QDir& dir, const QString& name) {
    // completeBaseName keeps everything before the last dot, so "roads.v2.dbf" is checked against
    // "roads.v2.shp"; only the lower- and upper-case .shp spellings are tried, and a part without
    // its .shp stays an ordinary file.
    const QFileInfo info(name);
    static const QStringList parts = {"dbf", "shx", "prj", "cpg", "qix", "sbn", "sbx", "qmd"};
    if (!parts.contains(info.suffix().toLower())) {
        return false;
    }
    for (const char* shp : {".shp", ".SHP"}) {
        if (dir.exists(info.completeBaseName() + shp)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<BatchFile> PlanBatch(const std::vector<std::pair<QString, QByteArray>>& arguments,
                                 const QString& folder, const std::optional<QString>& suffix) {
    std::vector<BatchFile> files;
    // A folder expands to its files sorted by name; a file argument is kept even when missing, so
    // its refusal appears in the results instead of vanishing.
    for (const auto& [shown, native] : arguments) {
        const QString path = QFile::decodeName(native);
        const QFileInfo info(path);
        if (info.isDir()) {
            const QDir dir(path);
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
                if (IsShapefilePart(dir, name)) {
                    continue;
                }
                files.push_back(
                    {dir.filePath(name), QFile::encodeName(dir.filePath(name)), {}, {}});
            }
        } else {
            files.push_back({shown, native, {}, {}});
            if (!info.exists()) {
                files.back().refused = FileOutcome{false, "文件不存在"};
            }
        }
    }
    // The inputs as the file system knows them: no output may replace one.
    QSet<QString> inputs;
    // canonicalFilePath is empty for a path that does not exist, so a missing input adds an empty
    // entry, which the output check below never matches because it skips empty canonical paths.
    for (const BatchFile& f : files) {
        inputs.insert(QFileInfo(QFile::decodeName(f.input)).canonicalFilePath());
    }
    QSet<QString> outputs;
    for (BatchFile& f : files) {
        const QFileInfo in(QFile::decodeName(f.input));
        // With suffix ".gpx", input "a/p.txt" gives folder/p.gpx, while "readme" (no suffix) gives
        // folder/readme.gpx; without a suffix the output keeps the input's file name.
        const QString output = QDir(folder).filePath(
            suffix ? (in.suffix().isEmpty() ? in.fileName() : in.completeBaseName()) + *suffix
                   : in.fileName());
        f.output = QFile::encodeName(output);
        // A file refused as missing still gets an output path but is not added to outputs, so it
        // blocks no later file.
        if (f.refused) {
            continue;
        }
        // An output that does not exist yet has an empty canonical path, so only an existing file
        // can match an input; duplicates are found on the built path, so a/p.txt and b/p.txt
        // collide and the second is refused.
        const QString canonical = QFileInfo(output).canonicalFilePath();
        if (!canonical.isEmpty() && inputs.contains(canonical)) {
            f.refused = FileOutcome{false, QString("输出“%1”就是一个输入文件，未写入").arg(output)};
        } else if (outputs.contains(output)) {
            f.refused =
                FileOutcome{false, QString("另一个输入文件已写出同名的“%1”，未写入").arg(output)};
        }
        // Added even when refused above, so a later file with the same output is refused as a
        // duplicate too.
        outputs.insert(output);
    }
    return files;
}

FileOutcome TransformOneFile(const Transformation& transformation, bool backwards,
                             PlaneFormat format, std::optional<ParcelEncoding> encoding,
                             const QByteArray& input, const QByteArray& output) {
    // Whatever IsParcelPath does not recognise is read as a point list.
    if (!IsParcelPath(input)) {
        return ListFile(transformation, backwards, format, input, output);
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
    if (!Write(output,
               std::string_view(result.bytes.constData(),
                                static_cast<std::size_t>(result.bytes.size())),
               &error)) {
        return {false, error};
    }
    // Three parcels with 18 points and two findings give "3块地，18个界址点（审核提示2条：…）", quoting only the
    // first finding.
    QString text = QString("%1块地，%2个界址点").arg(result.parcels).arg(result.points);
    if (!result.findings.isEmpty()) {
        text += QString("（审核提示%1条：%2）")
                    .arg(result.findings.size())
                    .arg(result.findings.front());
    }
    return {true, text};
}

QString BatchSummary(std::size_t files, std::size_t failed) {
    // Ten files with two failed give "共10个文件：成功8个，失败2个".
    return QString("共%1个文件：成功%2个，失败%3个").arg(files).arg(files - failed).arg(failed);
}

}  // namespace wayfrel
