#pragma once

#include <QByteArray>
#include <QFile>

#include "io/field_store.h"

namespace wayfrel::testing_support {

// For tests: the remembered-fields file's bytes, empty when there is none.
inline QByteArray ReadFieldStore() {
    QFile file(FieldStorePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace wayfrel::testing_support
