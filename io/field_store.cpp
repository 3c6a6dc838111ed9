#include "field_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "calculator/store_text.h"
#include "io/atomic_writer.h"

namespace wayfrel {

QString FieldStorePath() {
    // Built from the generic folder so that the place does not depend on the
    // application or organisation name of whoever runs the window.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Wayfrel/cd.x");
}

std::optional<FieldTexts> LoadFieldStore() {
    const QString path = FieldStorePath();
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    const calculator::Fields values =
        calculator::ParseStoreText(std::string_view(bytes.constData(), bytes.size()));
    FieldTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = QString::fromStdString(values[i]);
    }
    return texts;
}

bool SaveFieldStore(const FieldTexts& texts, QString* error) {
    const QString path = FieldStorePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error != nullptr) {
            *error = QStringLiteral("无法创建文件夹“%1”").arg(folder);
        }
        return false;
    }
    QByteArray before;
    if (QFileInfo(path).exists()) {
        // An existing file that cannot be read is left alone rather than
        // replaced without its other lines.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error != nullptr) {
                *error = file.errorString();
            }
            return false;
        }
        before = file.readAll();
    }
    calculator::Fields values;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        values[i] = texts[i].toStdString();
    }
    const std::string after =
        calculator::UpdateStoreText(std::string_view(before.constData(), before.size()), values);

    return WriteFileAtomically(path, after, error);
}

}  // namespace wayfrel
