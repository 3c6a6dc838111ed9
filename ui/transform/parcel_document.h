#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "geodesy/transformation.h"

namespace wayfrel {

struct LoadedParcelFile;

// The submission file (坐标报盘) of the window 坐标转换: opened with its
// bytes and encoding kept, converted, and saved in the encoding it came in.
class ParcelDocument {
  public:
    ParcelDocument();
    ~ParcelDocument();

    // Whether the list box holds a submission file (its first line [属性描述]).
    static bool IsParcelText(const QString& text);

    // Opens `path` when it is a submission file: true with the text to show
    // and the header's system spelled; false when it is none (`error` empty)
    // or does not read (`error` names every bad line).
    bool open(const QString& path, QString* shown, QString* spelling, QString* error);

    // Converts the box's text (the opened file's own bytes when the box still
    // shows it unchanged): the new file's text, its area table and the
    // reviewer's findings; false with `error` when it cannot be done.
    bool convert(const QString& boxText, const Transformation& transformation, QString* shown,
                 QString* areas, QString* error);

    // The last converted file in the opened file's encoding (UTF-8 for a
    // typed one).
    const QByteArray& converted() const { return converted_; }

  private:
    std::unique_ptr<LoadedParcelFile> loaded_;
    QString shownText_;
    QByteArray converted_;
};

}  // namespace wayfrel
