#pragma once

#include <QString>
#include <QWidget>
#include <string>

namespace wayfrel {

// The large-document holder: keeps a text of any length for saving and is
// never seen or reached by the user. It holds plain UTF-8 bytes, so a
// multi-megabyte document costs one copy and no layout.
class TextHolder final : public QWidget {
    Q_OBJECT
  public:
    explicit TextHolder(QWidget* parent = nullptr);

    const std::string& utf8() const { return text_; }
    void setUtf8(std::string text) { text_ = std::move(text); }
    bool isEmpty() const { return text_.empty(); }

    QString text() const { return QString::fromStdString(text_); }
    void setText(const QString& text) { text_ = text.toStdString(); }

  private:
    std::string text_;
};

}  // namespace wayfrel
