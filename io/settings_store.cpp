/*
 * Keeps the conversion window's last settings in wayfrel.ini, next to the field store.
 * ConversionSettingsText writes the INI text by hand, quoting every free-text value so QSettings
 * reads it back unchanged, and SaveConversionSettings writes that text atomically.
 * ReadConversionSettingsFile starts from the defaults and overwrites only what the file holds and
 * can use. It adds a note for each remembered system or transformation it had to drop. Shift texts
 * are stored as typed, while the solved seven parameters are stored as exact numbers and restored
 * only when all seven read.
 */
#include "settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <exception>

#include "io/atomic_writer.h"
#include "io/field_store.h"
#include "io/saved_store.h"
#include "text/number_field.h"
#include "text/saved_files.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// kLo, like any value outside the enum, is written as "lo"; the reader turns anything but "3" and
// "6" back into kLo.
const char* MeridianName(MeridianChoice choice) {
    switch (choice) {
        case MeridianChoice::kZone3:
            return "3";
        case MeridianChoice::kZone6:
            return "6";
        case MeridianChoice::kLo:
            break;
    }
    return "lo";
}

// The seven values by their keys in [seven].
struct SevenKey {
    // Used for both writing and reading, so the [seven] keys and the SevenParameters members they
    // fill stay paired in one table.
    const char* key;
    double SevenParameters::*value;
};
constexpr SevenKey kSevenKeys[] = {
    {"dx", &SevenParameters::dx},   {"dy", &SevenParameters::dy}, {"dz", &SevenParameters::dz},
    {"rx", &SevenParameters::rx},   {"ry", &SevenParameters::ry}, {"rz", &SevenParameters::rz},
    {"ppm", &SevenParameters::ppm},
};

// A value in double quotes with the escapes QSettings' INI reader undoes.
std::string Quoted(const QString& value) {
    std::string out = "\"";
    // For example, @x is written as "@@x", which QSettings reads back as @x.
    if (value.startsWith(u'@')) {
        out += '@';  // a leading "@" would announce a typed value
    }
    // Goes byte by byte over the UTF-8, so non-ASCII bytes pass unchanged and only the five listed
    // characters are escaped: a"b is written as "a\"b".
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

// Lives in the same folder as FieldStorePath's file, made absolute.
QString ConversionSettingsPath() {
    return QFileInfo(FieldStorePath()).absolutePath() + QStringLiteral("/wayfrel.ini");
}

std::string ConversionSettingsText(const ConversionSettings& settings) {
    // Groups in order: [window], one group per plane datum named by its code, then
    // [transformation] and [seven] only when set. meridian and zonePrefix are written unquoted, as
    // their values are fixed words.
    std::string text = "[window]\n";
    Line(text, "datum", Quoted(FromView(DatumInfoOf(settings.datum).code)));
    Line(text, "Lo", Quoted(FromStd(settings.lo)));
    Line(text, "H", Quoted(FromStd(settings.h)));
    Line(text, "meridian", MeridianName(settings.meridian));
    Line(text, "zonePrefix", settings.zonePrefix ? "true" : "false");
    if (settings.system) {
        // By name (the saved file as it then reads), its spelling as kept when
        // the file is gone.
        Line(text, "system", Quoted(FromStd(settings.system->name)));
        Line(text, "systemDefinition", Quoted(FromStd(PrintSystemSpelling(*settings.system))));
    }
    // shifts is indexed in step with kPlaneDatums, so group i holds the dx, dy and dz texts for
    // datum i.
    for (std::size_t i = 0; i < kPlaneDatums.size(); ++i) {
        text += "\n[";
        text += DatumInfoOf(kPlaneDatums[i]).code;
        text += "]\n";
        Line(text, "dx", Quoted(FromStd(settings.shifts[i].dx)));
        Line(text, "dy", Quoted(FromStd(settings.shifts[i].dy)));
        Line(text, "dz", Quoted(FromStd(settings.shifts[i].dz)));
    }
    if (settings.transformation) {
        // Whole, as its saved file holds it: every part and every digit.
        text += "\n[transformation]\n";
        // The whole transformation file text becomes one quoted value; its newlines turn into \n
        // escapes, which QSettings undoes on reading.
        Line(text, "file", Quoted(FromStd(TransformationFileText(*settings.transformation))));
    }
    if (settings.solvedShift) {
        text += "\n[seven]\n";
        Line(text, "datum", Quoted(FromView(DatumInfoOf(settings.solvedShift->datum).code)));
        for (const SevenKey& key : kSevenKeys) {
            // Written through ExactText and read back through ReadNumberField.
            Line(text, key.key,
                 Quoted(FromStd(ExactText(settings.solvedShift->parameters.*key.value))));
        }
    }
    return text;
}

ConversionSettings LoadConversionSettings(QString* dropped) {
    return ReadConversionSettingsFile(ConversionSettingsPath(), dropped);
}

ConversionSettings ReadConversionSettingsFile(const QString& path, QString* dropped) {
    if (dropped != nullptr) {
        dropped->clear();
    }
    QStringList notes;
    ConversionSettings settings = DefaultConversionSettings();
    // A missing file, or one that cannot be copied, gives the defaults with no note.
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
    // Both readers leave their target untouched when the key is absent, so the default stands.
    const auto read = [&](const QString& key, QString& into) {
        if (file.contains(key)) {
            into = TextOf(file.value(key));
        }
    };
    const auto readText = [&](const QString& key, std::string& into) {
        if (file.contains(key)) {
            into = TextOf(file.value(key)).toStdString();
        }
    };
    QString datum;
    read(QStringLiteral("window/datum"), datum);
    // An empty or unknown code keeps the default datum.
    if (const std::optional<Datum> named = DatumFromCode(datum.toStdString())) {
        settings.datum = *named;
    }
    readText(QStringLiteral("window/Lo"), settings.lo);
    readText(QStringLiteral("window/H"), settings.h);
    QString meridian;
    read(QStringLiteral("window/meridian"), meridian);
    // Unlike the other keys, the default is not kept here: a missing or unknown value gives kLo,
    // and zonePrefix below is true only for the exact text "true".
    settings.meridian = meridian == u"3"   ? MeridianChoice::kZone3
                        : meridian == u"6" ? MeridianChoice::kZone6
                                           : MeridianChoice::kLo;
    QString prefix;
    read(QStringLiteral("window/zonePrefix"), prefix);
    settings.zonePrefix = prefix == u"true";
    std::string systemName;
    std::string systemDefinition;
    readText(QStringLiteral("window/system"), systemName);
    readText(QStringLiteral("window/systemDefinition"), systemDefinition);
    // The saved file is preferred, so later edits to it apply. Its kept spelling is the fallback
    // and takes the remembered name; if neither reads, settings.system stays as the defaults left
    // it and a note is added.
    if (!systemName.empty() || !systemDefinition.empty()) {
        try {
            settings.system = LoadSavedSystem(systemName).system;
        } catch (const StoreError&) {
            try {
                settings.system = ParseSystemSpelling(systemDefinition);
                settings.system->name = systemName;
            } catch (const std::exception&) {
                // Neither reads: the built-in system of the datum option and Lo.
                notes << QStringLiteral("上次使用的坐标系“%1”无法读取，已改用“按选项和Lo”")
                             .arg(FromStd(systemName));
            }
        }
    }
    // A transformation that fails to read is dropped with a note quoting the reader's message.
    if (file.contains(QStringLiteral("transformation/file"))) {
        const std::string transformation =
            TextOf(file.value(QStringLiteral("transformation/file"))).toStdString();
        try {
            settings.transformation = ReadTransformationFile(transformation);
        } catch (const SavedFileError& e) {
            notes << QStringLiteral(
                         "上次生效的转换无法恢复（%1），已取消：请在“多点求转换参数”中"
                         "重新求得并应用")
                         .arg(QString::fromUtf8(e.what()));
        }
    }
    // Shift texts are kept as strings; nothing here checks that they are numbers.
    for (std::size_t i = 0; i < kPlaneDatums.size(); ++i) {
        const QString group = FromView(DatumInfoOf(kPlaneDatums[i]).code) + u'/';
        readText(group + QStringLiteral("dx"), settings.shifts[i].dx);
        readText(group + QStringLiteral("dy"), settings.shifts[i].dy);
        readText(group + QStringLiteral("dz"), settings.shifts[i].dz);
    }
    // Seven parameters whole or not at all.
    QString sevenDatum;
    read(QStringLiteral("seven/datum"), sevenDatum);
    const std::optional<Datum> sevenFor = DatumFromCode(sevenDatum.toStdString());
    // Only a plane datum's shift is restored. For example, if ppm is missing or not a number,
    // whole turns false and no seven-parameter shift is restored, with no note.
    if (sevenFor && PlaneDatumIndex(*sevenFor) >= 0) {
        Shift seven{*sevenFor, {}};
        bool whole = true;
        for (const SevenKey& key : kSevenKeys) {
            QString text;
            read(QStringLiteral("seven/") + QString::fromLatin1(key.key), text);
            const std::optional<double> value = ReadNumberField(text.toStdString());
            whole = whole && value.has_value();
            if (value) {
                seven.parameters.*key.value = *value;
            }
        }
        // IsSevenParameter must also hold for the values read.
        if (whole && seven.IsSevenParameter()) {
            settings.solvedShift = seven;
        }
    }
    // One note per line; empty when nothing was dropped.
    if (dropped != nullptr) {
        *dropped = notes.join(u'\n');
    }
    return settings;
}

bool SaveConversionSettings(const ConversionSettings& settings, QString* error) {
    const QString path = ConversionSettingsPath();
    const QString folder = QFileInfo(path).absolutePath();
    // error is filled only when a pointer is given; WriteFileAtomically reports its own failures
    // through the same pointer.
    if (!QDir().mkpath(folder)) {
        if (error != nullptr) {
            *error = QStringLiteral("无法创建文件夹“%1”").arg(folder);
        }
        return false;
    }
    return WriteFileAtomically(path, ConversionSettingsText(settings), error);
}

}  // namespace wayfrel
