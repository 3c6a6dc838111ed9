#include "settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include "run/run_defaults.h"
#include "io/atomic_writer.h"
#include "io/field_store.h"

namespace wayfrel {
namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const char* MeridianName(MeridianChoice choice) {
    switch (choice) {
        case MeridianChoice::Zone3:
            return "3";
        case MeridianChoice::Zone6:
            return "6";
        case MeridianChoice::LoBox:
            break;
    }
    return "lo";
}

// A value in double quotes with the escapes QSettings' INI reader undoes.
std::string Quoted(const QString& value) {
    std::string out = "\"";
    if (value.startsWith(u'@')) {
        out += '@';  // a leading "@" would announce a typed value
    }
    for (const char c : value.toStdString()) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    out += '"';
    return out;
}

void Line(std::string& text, const char* key, const std::string& value) {
    text += key;
    text += '=';
    text += value;
    text += '\n';
}

// A hand-edited unquoted "a,b" reads as a list; it is the text all the same.
QString TextOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(u',');
    }
    return value.toString();
}

}  // namespace

WindowSettings DefaultWindowSettings() {
    WindowSettings settings;
    settings.lo = FromView(kDefaultLo);
    settings.h = FromView(kDefaultH);
    for (std::size_t i = 0; i < kPlaneDatumCodes.size(); ++i) {
        const ShiftTexts shift = DefaultShiftFor(kPlaneDatumCodes[i]);
        settings.shifts[i] = {FromView(shift.dx), FromView(shift.dy), FromView(shift.dz)};
    }
    return settings;
}

int PlaneDatumIndex(std::string_view datumCode) {
    for (std::size_t i = 0; i < kPlaneDatumCodes.size(); ++i) {
        if (datumCode == kPlaneDatumCodes[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString WindowSettingsPath() {
    return QFileInfo(FieldStorePath()).absolutePath() + QStringLiteral("/wayfrel.ini");
}

std::string WindowSettingsText(const WindowSettings& settings) {
    std::string text = "[window]\n";
    Line(text, "datum", Quoted(FromView(settings.datum)));
    Line(text, "Lo", Quoted(settings.lo));
    Line(text, "H", Quoted(settings.h));
    Line(text, "meridian", MeridianName(settings.meridian));
    Line(text, "zonePrefix", settings.zonePrefix ? "true" : "false");
    for (std::size_t i = 0; i < kPlaneDatumCodes.size(); ++i) {
        text += "\n[";
        text += kPlaneDatumCodes[i];
        text += "]\n";
        Line(text, "dx", Quoted(settings.shifts[i].dx));
        Line(text, "dy", Quoted(settings.shifts[i].dy));
        Line(text, "dz", Quoted(settings.shifts[i].dz));
    }
    return text;
}

WindowSettings LoadWindowSettings() {
    return ReadWindowSettingsFile(WindowSettingsPath());
}

WindowSettings ReadWindowSettingsFile(const QString& path) {
    WindowSettings settings = DefaultWindowSettings();
    if (!QFileInfo(path).isFile()) {
        return settings;
    }
    // QSettings keeps a file it read by its name and reads it again only when
    // its size or time changed, so a store replaced within the same moment at
    // the same size would read stale: read a private copy instead.
    QTemporaryDir copyFolder;
    const QString copy = copyFolder.filePath(QStringLiteral("wayfrel.ini"));
    if (!copyFolder.isValid() || !QFile::copy(path, copy)) {
        return settings;
    }
    const QSettings file(copy, QSettings::IniFormat);
    const auto read = [&](const QString& key, QString& into) {
        if (file.contains(key)) {
            into = TextOf(file.value(key));
        }
    };
    QString datum = FromView(settings.datum);
    read(QStringLiteral("window/datum"), datum);
    if (PlaneDatumIndex(datum.toStdString()) >= 0 || datum == u"84") {
        settings.datum = datum.toStdString();
    }
    read(QStringLiteral("window/Lo"), settings.lo);
    read(QStringLiteral("window/H"), settings.h);
    QString meridian;
    read(QStringLiteral("window/meridian"), meridian);
    settings.meridian = meridian == u"3"   ? MeridianChoice::Zone3
                        : meridian == u"6" ? MeridianChoice::Zone6
                                           : MeridianChoice::LoBox;
    QString prefix;
    read(QStringLiteral("window/zonePrefix"), prefix);
    settings.zonePrefix = prefix == u"true";
    for (std::size_t i = 0; i < kPlaneDatumCodes.size(); ++i) {
        const QString group = QString::fromLatin1(kPlaneDatumCodes[i]) + u'/';
        read(group + QStringLiteral("dx"), settings.shifts[i].dx);
        read(group + QStringLiteral("dy"), settings.shifts[i].dy);
        read(group + QStringLiteral("dz"), settings.shifts[i].dz);
    }
    return settings;
}

bool SaveWindowSettings(const WindowSettings& settings, QString* error) {
    const QString path = WindowSettingsPath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error != nullptr) {
            *error = QStringLiteral("无法创建文件夹“%1”").arg(folder);
        }
        return false;
    }
    return WriteFileAtomically(path, WindowSettingsText(settings), error);
}

}  // namespace wayfrel
