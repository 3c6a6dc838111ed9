#pragma once

// Many files through one conversion, for the commands and the window alike:
// the inputs a list of files and folders names, each one's output in an
// output folder under the input's name, and the conversion of one file.

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "formats/plane_formats.h"
#include "geodesy/transformation.h"
#include "parcel_text.h"

namespace wayfrel {

// What one file came to.
struct FileOutcome {
    bool ok = false;
    QString text;  // "3块地，18个界址点", "12个点", or the reason it failed
};

struct BatchFile {
    QString shown;     // as printed: the argument, or folder/name
    QByteArray input;  // bytes as the system takes them
    QByteArray output;
    std::optional<FileOutcome> refused;  // decided before any work: no write
};

// Every file the arguments (shown text, native bytes) name, a folder for the
// regular files directly in it by name (hidden ones and a Shapefile's other
// files left out), each with its output `folder`/<name>, with `suffix`
// (".gpx") in place of the input's when given. A missing input, an output
// that is an input, or a second input of the same output name is refused.
std::vector<BatchFile> PlanBatch(const std::vector<std::pair<QString, QByteArray>>& arguments,
                                 const QString& folder,
                                 const std::optional<QString>& suffix = std::nullopt);

// One file through `transformation` into `output` (the atomic writer): a
// submission file (坐标报盘) as the same file on the target (its encoding, or
// `encoding`), otherwise a point list in `format`. Safe on any thread.
FileOutcome TransformOneFile(const Transformation& transformation, bool backwards,
                             PlaneFormat format, std::optional<ParcelEncoding> encoding,
                             const QByteArray& input, const QByteArray& output);

// "共N个文件：成功S个，失败F个"
QString BatchSummary(std::size_t files, std::size_t failed);

}  // namespace wayfrel
