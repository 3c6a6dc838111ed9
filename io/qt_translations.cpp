#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <string_view>

namespace wayfrel {
namespace {

// Qt's texts that the Chinese translations in the Debian package lack: Qt 6
// moved them to a context the translators have not caught up with yet (the
// file dialog's type column shows "Folder" without this).
class MissingQtTexts final : public QTranslator {
  public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (context == nullptr || sourceText == nullptr ||
            std::string_view(context) != "QAbstractFileIconProvider") {
            return {};
        }
        struct Text {
            std::string_view english;
            const char16_t* chinese;
        };
        static constexpr Text kTexts[] = {
            {"Folder", u"文件夹"},   {"Drive", u"驱动器"},      {"File", u"文件"},
            {"%1 File", u"%1 文件"}, {"Shortcut", u"快捷方式"},
        };
        for (const Text& text : kTexts) {
            if (text.english == sourceText) {
                return QString::fromUtf16(text.chinese);
            }
        }
        return {};
    }
};

}  // namespace

bool InstallQtChineseTranslations() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return false;
    }
    // The language Qt describes things in (file types from the shared MIME
    // database, sizes, dates); numbers are never read or written through
    // QLocale, and Chinese writes them as C does anyway.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QCoreApplication::installTranslator(new MissingQtTexts(app));
    // Owned by the application: it must outlive every text Qt translates.
    // Installed last, so it is asked first.
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace wayfrel
