// Shows the open dialog the windows use on a folder of survey files (made
// here, in a fixed place with fixed dates, so the picture is the same on
// every run) and writes it to a PNG file:
//   wayfrel_file_dialog_screenshot OUTPUT.png
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTest>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "io/qt_translations.h"
#include "ui/common/file_dialog.h"
#include "ui/common/screenshot_grab.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    wayfrel::InstallQtChineseTranslations();
    // A fixed place, so that the path shown is the same on every run.
    QDir base(QDir::temp().filePath(QStringLiteral("wayfrel-screenshot")));
    base.removeRecursively();
    const QString folder = base.filePath(QStringLiteral("老城区测量"));
    QDir(folder).mkpath(QStringLiteral("外业原始数据"));
    const struct {
        const char* name;
        qsizetype size;
    } files[] = {
        {"控制点坐标.txt", 315},
        {"2026年12月 老城区 全部测站坐标成果.csv", 48213},
        {"GPS 放样点.dat", 2960},
        {"航迹.gpx", 1530000},
    };
    for (const auto& file : files) {
        QFile out(QDir(folder).filePath(QString::fromUtf8(file.name)));
        if (!out.open(QIODevice::WriteOnly)) {
            return 1;
        }
        out.write(QByteArray(file.size, '0'));
    }
    // One date for every entry: 2026-12-13 09:30 local time.
    const auto stamp = std::filesystem::file_time_type::clock::now() +
                       std::chrono::duration_cast<std::filesystem::file_time_type::duration>(
                           std::chrono::milliseconds(QDateTime::currentDateTime().msecsTo(
                               QDateTime(QDate(2026, 12, 13), QTime(9, 30)))));
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        std::error_code ignored;
        std::filesystem::last_write_time(entry.filesystemAbsoluteFilePath(), stamp, ignored);
    }
    QFileDialog dialog(nullptr, QStringLiteral("打开点列表"), folder,
                       QStringLiteral("点列表 (*.txt *.csv *.dat);;所有文件 (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    wayfrel::ReadyFileDialog(dialog);
    dialog.selectNameFilter(QStringLiteral("所有文件 (*)"));
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!QTest::qWaitFor(
            [&] { return view != nullptr && view->model()->rowCount(view->rootIndex()) == 5; })) {
        std::fprintf(stderr, "the folder was not listed\n");
        return 1;
    }
    QTest::qWait(300);  // the columns fitted and the dialog grown
    const bool saved = wayfrel::GrabForScreenshot(dialog).save(QString::fromLocal8Bit(argv[1]));
    base.removeRecursively();
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
