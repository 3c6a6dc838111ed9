// The settings file wayfrel.ini on any bytes: it reads as settings (seven
// parameters only on a plane datum), and the settings written as a file read back equal.
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/qt/qt_harnesses.h"
#include "io/settings_store.h"

namespace wayfrel::fuzz::settings_file {
namespace {

ConversionSettings ReadBytes(const QTemporaryDir& folder, const QByteArray& bytes) {
    const QString path = folder.filePath(QStringLiteral("wayfrel.ini"));
    QFile file(path);
    WAYFREL_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "no file");
    file.write(bytes);
    file.close();
    return ReadConversionSettingsFile(path);
}

}  // namespace

int Check(const uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    WAYFREL_REQUIRE(folder.isValid(), "no folder");
    const ConversionSettings settings = ReadBytes(
        folder, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    WAYFREL_REQUIRE(!settings.solvedShift || PlaneDatumIndex(settings.solvedShift->datum) >= 0,
                    "seven parameters on WGS-84");
    const std::string text = ConversionSettingsText(settings);
    const ConversionSettings back = ReadBytes(folder, QByteArray::fromStdString(text));
    WAYFREL_REQUIRE(back == settings, "written settings read back differently:\n" + text);
    return 0;
}

}  // namespace wayfrel::fuzz::settings_file
