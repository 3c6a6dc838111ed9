// The main window's side of the point preview and of the KML and CSV exports:
// it keeps the last successful run's points (not its document, which the
// output controls hold) and hands them on.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "formats/csv_document.h"
#include "formats/kml_document.h"
#include "io/atomic_writer.h"
#include "io/gis_output.h"
#include "main_window.h"
#include "run/generate_gpx.h"
#include "ui/common/dialogs.h"
#include "ui/common/keyboard.h"
#include "ui/main/gis_choices.h"
#include "ui/preview/preview_window.h"
#include "ui_main_window.h"

namespace wayfrel {

void MainWindow::setUpPreviewOffer() {
    // Free space under the H field, right of its height kind and left of the buttons: offered only
    // after a run, so the window opens as it always has; in the layout's own area.
    previewOffer_ = new QLabel(QStringLiteral("<a href=\"preview\">点位预览</a>"),
                               controls_.hEdit()->parentWidget());
    // Tests find the link by this object name.
    previewOffer_->setObjectName(QStringLiteral("previewLink"));
    previewOffer_->setToolTip(QStringLiteral("在图上查看本次转换的点，离群点显示为红色"));
    // Width spans from 4 px past the height kind control to the column of the dx/dy/dz notes. For
    // example, a right edge of 200 and a note x of 320 give left 204 and width 116; the height is
    // fixed at 18.
    const int left = heightKind_->geometry().right() + 4;
    previewOffer_->setGeometry(left, heightKind_->y(), controls_.dzNote()->x() - left, 18);
    // Reachable by Tab (after H), opened with Return or the space bar.
    previewOffer_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    previewOffer_->setFocusPolicy(Qt::TabFocus);
    FollowLinkOnReturn(*previewOffer_, QStringLiteral("preview"));
    QWidget::setTabOrder(controls_.hEdit(), previewOffer_);
    // Kept hidden until keepRun shows it after the first successful run.
    previewOffer_->hide();
    // Any activated link opens the preview; the href itself is not checked.
    connect(previewOffer_, &QLabel::linkActivated, this, &MainWindow::showPreview);

    // The menu's ways to the same: 工具 → 点位预览, 文件 → 导出KML…/导出CSV…
    // (before 退出).
    if (auto* tools = findChild<QMenu*>(QStringLiteral("menuTools"))) {
        // The action is added only if the form has a menuTools menu; otherwise it is simply
        // absent.
        QAction* preview = tools->addAction(QStringLiteral("点位预览(&V)…"));
        preview->setObjectName(QStringLiteral("actionPreview"));
        connect(preview, &QAction::triggered, this, &MainWindow::showPreview);
    }
    if (auto* file = findChild<QMenu*>(QStringLiteral("menuFile"))) {
        // If actionQuit is not found, quit is null and Qt appends the three actions and the
        // separator at the menu's end.
        QAction* quit = findChild<QAction*>(QStringLiteral("actionQuit"));
        QAction* kml = new QAction(QStringLiteral("导出KML(&K)…"), file);
        kml->setObjectName(QStringLiteral("actionExportKml"));
        connect(kml, &QAction::triggered, this, &MainWindow::exportKml);
        QAction* csv = new QAction(QStringLiteral("导出CSV(&V)…"), file);
        csv->setObjectName(QStringLiteral("actionExportCsv"));
        connect(csv, &QAction::triggered, this, &MainWindow::exportCsv);
        QAction* gis = new QAction(QStringLiteral("导出GIS、CAD、Excel(&I)…"), file);
        gis->setObjectName(QStringLiteral("actionExportGis"));
        connect(gis, &QAction::triggered, this, &MainWindow::exportGis);
        // Inserted in this order, KML then CSV then GIS, all above the separator before 退出.
        file->insertActions(quit, {kml, csv, gis});
        file->insertSeparator(quit);
    }
}

// The run's document is blanked first so its text is not held a second time. The rest is then
// shared read-only: an open preview is switched to the new run at once, while a preview not yet
// created receives it in showPreview.
void MainWindow::keepRun(GenerateGpxOutput&& output) {
    // The document already lives in the output controls.
    output.document = std::string();
    lastRun_ = std::make_shared<const GenerateGpxOutput>(std::move(output));
    previewOffer_->show();
    if (preview_) {
        preview_->setRun(lastRun_);
    }
    // Emitted only after the run is stored and the offer and preview are updated, once per
    // successful run.
    emit runSucceeded();
}

// Every preview and export entry calls this first. Before any run, each one shows this message and
// opens no file dialog.
bool MainWindow::haveRun() {
    if (!lastRun_) {
        CurrentDialogs().showMessage(this, QStringLiteral("Wayfrel"),
                                     QStringLiteral("请先点击“生成GPX文件”转换点位。"));
        return false;
    }
    return true;
}

// At most one preview exists at a time. An existing window is only shown, raised and activated; it
// receives the current run once at creation and later runs through keepRun.
void MainWindow::showPreview() {
    if (!haveRun()) {
        return;
    }
    if (!preview_) {
        preview_ = new PreviewWindow(this);
        preview_->setAttribute(Qt::WA_DeleteOnClose);
        preview_->setWindowIcon(windowIcon());
        // The preview reports a point's list line, and the main window selects that line.
        connect(preview_, &PreviewWindow::lineActivated, this, &MainWindow::selectLine);
        preview_->setRun(lastRun_);
    }
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

// The bytes are built by the caller before the dialog opens. An empty path means the user
// cancelled, so nothing is written. A failed atomic write is reported with the path in native
// separators.
void MainWindow::exportPoints(const QString& title, const QString& filter,
                              const std::string& bytes) {
    const QString path = CurrentDialogs().askSaveFileName(this, title, filter, lastSaveFolder_);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!WriteFileAtomically(path, bytes, &error)) {
        CurrentDialogs().showMessage(
            this, QStringLiteral("Wayfrel"),
            QStringLiteral("无法保存文件“%1”：%2").arg(QDir::toNativeSeparators(path), error));
    }
}

void MainWindow::exportKml() {
    if (haveRun()) {
        exportPoints(QStringLiteral("导出KML文件"), QStringLiteral("KML文件 (*.kml)"),
                     KmlDocument(*lastRun_));
    }
}

void MainWindow::exportCsv() {
    if (haveRun()) {
        exportPoints(QStringLiteral("导出CSV文件"), QStringLiteral("CSV文件 (*.csv)"),
                     CsvDocument(*lastRun_));
    }
}

// The chosen filter decides the format and encoding. KMZ zips the KML document; every other format
// gets one GisPoint per run point, plus a route named "first TO last". Any exception thrown while
// building or writing becomes the shown message.
void MainWindow::exportGis() {
    if (!haveRun()) {
        return;
    }
    QString chosen;
    const QString path = CurrentDialogs().askSaveFileNameAndFilter(
        this, QStringLiteral("导出GIS、CAD、Excel文件"), GisFilters(), &chosen, lastSaveFolder_);
    if (path.isEmpty()) {
        return;
    }
    const GisChoice* choice = &GisChoiceFor(chosen);
    const GenerateGpxOutput& run = *lastRun_;
    QString error;
    try {
        std::vector<GisFile> files;
        if (choice->format == GisFormat::kKmz) {
            files = {{".kmz", ZipKml(KmlDocument(run))}};
        } else {
            std::vector<GisPoint> points;
            points.reserve(run.points.size());
            for (std::size_t i = 0; i < run.points.size(); ++i) {
                const RunPoint& point = run.points[i];
                // List lines are numbered from firstPointLine in point order, and every point
                // carries the same height lastRunHeight_.
                points.push_back({std::string(run.name(point)), run.firstPointLine + i,
                                  point.latitude, point.longitude, lastRunHeight_});
            }
            files =
                GisFilesOf(std::move(points), std::nullopt, true,
                           run.firstName + " TO " + run.lastName, choice->format, choice->encoding);
        }
        // encodeName turns the path into the local 8-bit file name bytes the writer takes.
        WriteGisFilesAt(QFile::encodeName(path), choice->format, files, &error);
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (!error.isEmpty()) {
        CurrentDialogs().showMessage(this, QStringLiteral("Wayfrel"), error);
    }
}

void MainWindow::selectLine(int line) {
    const QTextBlock block = controls_.pointListEdit()->document()->findBlockByNumber(line - 1);
    if (!block.isValid()) {
        return;
    }
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    controls_.pointListEdit()->setTextCursor(cursor);
    controls_.pointListEdit()->ensureCursorVisible();
    activateWindow();
    raise();
    controls_.pointListEdit()->setFocus();
}

}  // namespace wayfrel
