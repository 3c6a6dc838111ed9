#include "ui/common/box_text.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <cstring>

namespace wayfrel {

std::string BoxTextCrLf(const QPlainTextEdit& box) {
    // The box keeps one block per line: every break between blocks (U+2029 in
    // the raw text) is a CR LF of the text it was given or an Enter the user
    // typed, and so is a soft break (U+2028, Shift+Enter). Both are three bytes
    // in UTF-8 and become two, so the text shrinks in place in one pass.
    std::string text = box.document()->toRawText().toStdString();
    char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t out = 0;
    std::size_t in = 0;
    while (in < size) {
        const void* lead = std::memchr(data + in, '\xE2', size - in);
        const std::size_t next =
            lead ? static_cast<std::size_t>(static_cast<const char*>(lead) - data) : size;
        if (out != in) {
            std::memmove(data + out, data + in, next - in);
        }
        out += next - in;
        in = next;
        if (in == size) {
            break;
        }
        if (in + 2 < size && data[in + 1] == '\x80' &&
            (data[in + 2] == '\xA9' || data[in + 2] == '\xA8')) {
            data[out++] = '\r';
            data[out++] = '\n';
            in += 3;
        } else {
            data[out++] = data[in++];
        }
    }
    text.resize(out);
    return text;
}

void ReplaceKeepingUndo(QPlainTextEdit& box, const QString& text) {
    QTextCursor cursor(box.document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    // At the start, as after setPlainText.
    box.setTextCursor(QTextCursor(box.document()));
}

void ReplaceTextUndoably(QPlainTextEdit& box, const QString& text) {
    QTextCursor cursor(box.document());
    cursor.select(QTextCursor::Document);
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    cursor.insertText(lines);
}

}  // namespace wayfrel
