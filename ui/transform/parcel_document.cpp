/*
 * Holds one parcel file between open and convert. open() keeps the loaded file, its encoding and
 * the text shown in the box, with carriage returns removed. convert() reuses the loaded file while
 * the box text is unchanged; otherwise it parses the box. It then transforms the file, stores the
 * encoded result in converted_, and fills in the shown text and an area table followed by any
 * findings.
 */
#include "parcel_document.h"

#include <QFile>
#include <variant>

#include "formats/parcel_file.h"
#include "geodesy/arithmetic_error.h"
#include "io/parcel_files.h"
#include "run/parcel_run.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ParcelDocument::ParcelDocument() = default;
ParcelDocument::~ParcelDocument() = default;

bool ParcelDocument::IsParcelText(const QString& text) {
    // Only the first 4096 characters are examined.
    return LooksLikeParcelFile(text.left(4096).toStdString());
}

bool ParcelDocument::open(const QString& path, QString* shown, QString* spelling, QString* error) {
    error->clear();
    const QByteArray native = QFile::encodeName(path);
    // For a path IsParcelPath rejects, this returns false with error left empty, which tells a
    // non-parcel file apart from a failed load.
    if (!IsParcelPath(native)) {
        return false;
    }
    auto loaded = LoadParcelFile(native);
    if (auto* reasons = std::get_if<QString>(&loaded)) {
        *error = *reasons;
        return false;
    }
    loaded_ = std::make_unique<LoadedParcelFile>(std::get<LoadedParcelFile>(std::move(loaded)));
    shownText_ = Text(WriteParcelFile(loaded_->file)).remove(QLatin1Char('\r'));
    *shown = shownText_;
    *spelling = Text(PrintSystemSpelling(SystemOfParcelFile(loaded_->file)));
    return true;
}

bool ParcelDocument::convert(const QString& boxText, const Transformation& transformation,
                             QString* shown, QString* areas, QString* error) {
    ParcelFile file;
    ParcelEncoding encoding = ParcelEncoding::kUtf8;
    // Any edit in the box makes the box text the source, but the loaded file's encoding is still
    // used when one was opened.
    if (loaded_ && boxText == shownText_) {
        file = loaded_->file;
        encoding = loaded_->encoding;
    } else {
        auto read = ReadParcelFile(boxText.toStdString());
        if (auto* errors = std::get_if<std::vector<ParcelError>>(&read)) {
            *error = Text(errors->front().message);
            return false;
        }
        file = std::get<ParcelFile>(std::move(read));
        encoding = loaded_ ? loaded_->encoding : ParcelEncoding::kUtf8;
    }
    auto converted = TransformParcelFile(file, transformation);
    if (auto* reason = std::get_if<std::string>(&converted)) {
        *error = Text(*reason);
        return false;
    }
    const ParcelFile& out = std::get<ParcelFile>(converted);
    const std::string text = WriteParcelFile(out);
    // If the text cannot be encoded, converted_ is left empty and the call still succeeds.
    converted_ = EncodeParcelText(text, encoding).value_or(QByteArray());
    *shown = Text(text).remove(QLatin1Char('\r'));
    // An ArithmeticError from the projection or the area table replaces the areas with a message;
    // the conversion still counts as done.
    try {
        const SystemProjection projection(SystemOfParcelFile(out));
        *areas = Text(FormatParcelAreaTable(ParcelAreaTable(out, projection))).remove('\r');
    } catch (const ArithmeticError&) {
        *areas = QString("界址点不在坐标系的有效范围内，无法计算面积");
    }
    // Findings are taken from the input file, not from the converted one.
    const QStringList findings = ParcelFindings(file);
    if (!findings.isEmpty()) {
        *areas += "\n" + findings.join('\n');
    }
    return true;
}

}  // namespace wayfrel
