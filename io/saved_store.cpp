/*
 * Keeps the user's saved coordinate systems and transformations as one .ini file per name under
 * the configuration folder, and resolves the text given for a system into a CoordinateSystem.
 * Reads go through ReadAll and ReadAt, which decode the bytes as a list is decoded and turn any
 * reader failure into a StoreError naming the file. Saves build the file text and read it back
 * with the same reader; only then do they write it atomically and emit the StoreChanges signal.
 * ResolveSystem tries, in order, the installed importer, a datum spelling, a saved name and a file
 * path.
 */
#include "saved_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "io/atomic_writer.h"
#include "io/store_changes.h"
#include "io/text_decoding.h"
#include "text/quote.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

// On Linux GenericConfigLocation follows XDG_CONFIG_HOME, which the tests point at a temporary
// folder.
QString ConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Wayfrel");
}

std::string Utf8(const QString& s) {
    return s.toStdString();
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // Checking isFile first gives a directory or a missing path the same message as a file that
    // will not open.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        throw StoreError("无法读取文件" + Quote(Utf8(QDir::toNativeSeparators(path))));
    }
    return file.readAll();
}

// read takes a std::string_view into text, which stays alive until read returns. Any
// SavedFileError becomes a StoreError prefixed with the native path, so the reader's own line and
// key survive in the message.
template <typename Read>
auto ReadAt(const QString& path, Read read) {
    // Decoded as every list is (UTF-8, UTF-16 with its byte-order mark,
    // GB18030), so that a message quotes the file's words, not its bytes.
    QString decodingError;
    const std::optional<QString> decoded = DecodeListText(ReadAll(path), &decodingError);
    if (!decoded) {
        throw StoreError("文件" + Quote(Utf8(QDir::toNativeSeparators(path))) + "：" +
                         Utf8(decodingError));
    }
    const std::string text = decoded->toStdString();
    try {
        return read(std::string_view(text));
    } catch (const SavedFileError& e) {
        throw StoreError("文件" + Quote(Utf8(QDir::toNativeSeparators(path))) + "：" + e.what());
    }
}

// The name is checked before the path is built, so a name such as "a/b" throws without touching
// the file system.
QString FileOf(const QString& folder, const std::string& name) {
    if (!IsUsableName(name)) {
        throw StoreError("名称" + Quote(name) + "不能用作文件名");
    }
    return folder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".ini");
}

// Lists every *.ini file sorted by name without opening it; chopped(4) removes the ".ini".
std::vector<std::string> NamesIn(const QString& folder) {
    std::vector<std::string> names;
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        names.push_back(Utf8(file.chopped(4)));
    }
    return names;
}

// FileOf runs first, so an unusable name throws before any folder is created.
void Save(const QString& folder, const std::string& name, const std::string& text) {
    const QString path = FileOf(folder, name);
    if (!QDir().mkpath(folder)) {
        throw StoreError("无法创建文件夹" + Quote(Utf8(QDir::toNativeSeparators(folder))));
    }
    WriteFileAt(path, text);
}

}  // namespace

QString SystemsFolder() {
    return ConfigFolder() + QStringLiteral("/systems");
}
QString TransformationsFolder() {
    return ConfigFolder() + QStringLiteral("/transformations");
}

std::vector<std::string> SavedSystemNames() {
    return NamesIn(SystemsFolder());
}
std::vector<std::string> SavedTransformationNames() {
    return NamesIn(TransformationsFolder());
}

SavedSystem ReadSystemFileAt(const QString& path) {
    return ReadAt(path, ReadSystemFile);
}

Transformation ReadTransformationFileAt(const QString& path) {
    return ReadAt(path, ReadTransformationFile);
}

SavedSystem LoadSavedSystem(const std::string& name) {
    const QString path = FileOf(SystemsFolder(), name);
    // Checked here so that a missing name gets the no-such-system message instead of ReadAll's
    // unreadable-file one.
    if (!QFileInfo(path).isFile()) {
        throw StoreError("没有名为" + Quote(name) + "的坐标系");
    }
    SavedSystem saved = ReadSystemFileAt(path);
    saved.name = name;  // the file's name is the system's name
    saved.system.name = name;
    return saved;
}

Transformation LoadSavedTransformation(const std::string& name) {
    const QString path = FileOf(TransformationsFolder(), name);
    if (!QFileInfo(path).isFile()) {
        throw StoreError("没有名为" + Quote(name) + "的转换");
    }
    Transformation t = ReadTransformationFileAt(path);
    t.name = name;
    return t;
}

namespace {

// What is saved is read back with the reading (and its ranges) a later use
// of it takes: a file that could not be used is refused before it is written.
template <typename Read>
void CheckReadable(const std::string& text, Read read, const std::string& name) {
    try {
        read(text);
    } catch (const SavedFileError& e) {
        throw StoreError("不能保存" + Quote(name) + "：" + e.what() + "，未写入任何内容");
    }
}

}  // namespace

void SaveSystem(const SavedSystem& saved) {
    // A datum's name wins over a saved system's everywhere a system is named.
    const std::string_view head = std::string_view(saved.name).substr(0, saved.name.find(':'));
    if (head == "custom" || DatumFromOption(head)) {
        throw StoreError("不能保存坐标系" + Quote(saved.name) + "：" + Quote(std::string(head)) +
                         "是基准的写法，这个名称会被当作基准（请换一个名称）");
    }
    const std::string text = SystemFileText(saved);
    CheckReadable(text, ReadSystemFile, saved.name);
    Save(SystemsFolder(), saved.name, text);
    // Emitted only after the write succeeded; any throw above skips it.
    emit StoreChanges::Instance().systemsChanged();
}

void SaveTransformation(const Transformation& transformation) {
    const std::string text = TransformationFileText(transformation);
    CheckReadable(text, ReadTransformationFile, transformation.name);
    Save(TransformationsFolder(), transformation.name, text);
    emit StoreChanges::Instance().transformationsChanged();
}

void WriteFileAt(const QString& path, const std::string& text) {
    QString error;
    if (!WriteFileAtomically(path, text, &error)) {
        throw StoreError("无法写入文件" + Quote(Utf8(QDir::toNativeSeparators(path))) + "：" +
                         Utf8(error));
    }
}

namespace {
// Null until InstallSystemImporter is called; until then ResolveSystem skips the EPSG and "@"
// forms.
SystemImporter installedImporter = nullptr;
}

void InstallSystemImporter(SystemImporter importer) {
    installedImporter = importer;
}

CoordinateSystem ResolveSystem(const std::string& text) {
    const std::string_view head = std::string_view(text).substr(0, text.find(':'));
    // Matches a leading '@' or a head equal to "epsg" in any case. A StoreError from the importer
    // is also a runtime_error, and it is rethrown with the same message.
    if (installedImporter != nullptr &&
        (text.starts_with('@') ||
         QString::fromStdString(std::string(head)).compare("epsg", Qt::CaseInsensitive) == 0)) {
        try {
            return installedImporter(text);
        } catch (const std::runtime_error& e) {
            throw StoreError(e.what());
        }
    }
    if (head == "custom" || DatumFromOption(head)) {
        CoordinateSystem system = ParseSystemSpelling(text);
        // A grid file named relative to here is kept by its whole path (a
        // saved system refers to it from anywhere).
        if (system.geoid.present() && system.geoid.spelling != "egm96") {
            system.geoid.spelling = QFileInfo(QString::fromStdString(system.geoid.spelling))
                                        .absoluteFilePath()
                                        .toStdString();
        }
        return system;
    }
    // IsUsableName guards FileOf, which would otherwise throw: an absolute path is not a usable
    // name, so it falls through to be tried as a file.
    if (IsUsableName(text) && QFileInfo(FileOf(SystemsFolder(), text)).isFile()) {
        return LoadSavedSystem(text).system;
    }
    const QString path = QString::fromStdString(text);
    if (QFileInfo(path).isFile()) {
        return ReadSystemFileAt(path).system;
    }
    throw StoreError("未知的坐标系" + Quote(text) +
                     "：既不是基准（bj54、xa80、cgcs2000、wgs84、custom）的写法，"
                     "也不是已保存的坐标系或坐标系文件");
}

}  // namespace wayfrel
