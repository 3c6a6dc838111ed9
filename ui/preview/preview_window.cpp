/*
 * Fills the preview window for one run. setRun wraps the run's output in a PreviewData, lists at
 * most kMaxListedFarPoints far points with their line numbers, sets the heading and summary, and
 * only then hands the data to the canvas. Double-clicks on the canvas and on a listed far point
 * both come out as lineActivated. PNG and SVG export render the canvas at its current size into
 * memory, then write the bytes in one atomic file write and report a failure in a message.
 */
#include "preview_window.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QListWidgetItem>
#include <QPainter>
#include <string_view>

#include "io/atomic_writer.h"
#include "ui/common/dialogs.h"
#include "ui/preview/preview_canvas.h"
#include "run/preview_data.h"
#include "ui_preview_window.h"

#ifdef WAYFREL_HAVE_SVG
#include <QSvgGenerator>
#endif

namespace wayfrel {
namespace {

// More far points than this are counted, not listed: the list is for finding
// a few wrong digits, not for browsing a misplaced survey.
constexpr std::size_t kMaxListedFarPoints = 500;
// Each far-point item keeps its 1-based line number under this role, read back on double-click.
constexpr int kLineRole = Qt::UserRole;

// The system's name for the summary line; WGS-84, and any value outside the four cases, gets the
// latitude and longitude text.
QString SystemName(Datum system) {
    switch (system) {
        case Datum::kBeijing1954:
            return QStringLiteral("BJ-54平面坐标");
        case Datum::kXian1980:
            return QStringLiteral("XA-80平面坐标");
        case Datum::kCgcs2000:
            return QStringLiteral("CGCS2000平面坐标");
        case Datum::kWgs84:
            break;
    }
    return QStringLiteral("WGS-84经纬度（按中心点局部投影）");
}

}  // namespace

// Decided at build time by WAYFREL_HAVE_SVG. Without it the SVG button is hidden and exportSvg
// does nothing.
bool PreviewCanWriteSvg() {
#ifdef WAYFREL_HAVE_SVG
    return true;
#else
    return false;
#endif
}

PreviewWindow::PreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::PreviewWindow>()) {
    ui->setupUi(this);
    ui->svgButton->setVisible(PreviewCanWriteSvg());
    connect(ui->fitButton, &QPushButton::clicked, ui->canvas, &PreviewCanvas::fitAll);
    connect(ui->pngButton, &QPushButton::clicked, this, &PreviewWindow::exportPng);
    connect(ui->svgButton, &QPushButton::clicked, this, &PreviewWindow::exportSvg);
    connect(ui->canvas, &PreviewCanvas::pointActivated, this, &PreviewWindow::lineActivated);
    connect(ui->farList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit lineActivated(item->data(kLineRole).toInt()); });
}

PreviewWindow::~PreviewWindow() = default;

PreviewCanvas& PreviewWindow::canvas() {
    return *ui->canvas;
}

void PreviewWindow::setRun(std::shared_ptr<const GenerateGpxOutput> run) {
    auto data = std::make_shared<const PreviewData>(std::move(run));
    ui->farList->clear();
    const auto& far = data->farPoints();
    // Example: 620 far points list the first 500, and the heading gives both counts.
    for (std::size_t k = 0; k < far.size() && k < kMaxListedFarPoints; ++k) {
        const std::size_t i = far[k];
        const std::string_view name = data->name(i);
        auto* item = new QListWidgetItem(
            QStringLiteral("第%1行  %2")
                .arg(QString::number(data->line(i)),
                     QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))),
            ui->farList);
        item->setData(kLineRole, static_cast<int>(data->line(i)));
        item->setForeground(Qt::red);
    }
    // Three headings: none, more than the list shows, or the full count.
    ui->farHeading->setText(
        far.empty() ? QStringLiteral("离群点：无")
        : far.size() > kMaxListedFarPoints
            ? QStringLiteral("离群点（红色）：%1个，列出前%2个：")
                  .arg(far.size())
                  .arg(kMaxListedFarPoints)
            : QStringLiteral("离群点（红色，距中位中心超过中位距离的5倍）：%1个").arg(far.size()));
    // With no far points only the heading stays visible.
    ui->farList->setVisible(!far.empty());
    ui->summary->setText(
        QStringLiteral("%1个点，%2").arg(data->size()).arg(SystemName(data->run().system)));
    ui->canvas->setData(std::move(data));
}

QByteArray PreviewWindow::pngBytes() const {
    // The image has no alpha channel, which is enough because render paints the whole area white
    // first.
    QImage image(ui->canvas->size(), QImage::Format_RGB32);
    {
        // The painter must end, here at the close of its scope, before the image is saved.
        QPainter painter(&image);
        ui->canvas->render(painter, image.size());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Writing into a QBuffer keeps the PNG in memory until write stores it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray PreviewWindow::svgBytes() const {
    QByteArray bytes;
#ifdef WAYFREL_HAVE_SVG
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(ui->canvas->size());
    // A view box equal to the size keeps one SVG unit per canvas pixel.
    generator.setViewBox(QRect(QPoint(0, 0), ui->canvas->size()));
    generator.setTitle(windowTitle());
    {
        QPainter painter(&generator);
        ui->canvas->render(painter, ui->canvas->size());
    }
#endif
    return bytes;
}

QString PreviewWindow::askPath(const QString& filter) {
    // An empty path means the dialog was cancelled, and the callers then write nothing.
    return CurrentDialogs().askSaveFileName(this, QStringLiteral("导出点位预览图"), filter, QString());
}

void PreviewWindow::write(const QString& path, const QByteArray& bytes) {
    QString error;
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // WriteFileAtomically reports its reason in error, which the message shows together with the
    // path in native separators.
    if (!WriteFileAtomically(path, view, &error)) {
        CurrentDialogs().showMessage(
            this, windowTitle(),
            QStringLiteral("无法保存文件“%1”：%2").arg(QDir::toNativeSeparators(path), error));
    }
}

void PreviewWindow::exportPng() {
    const QString path = askPath(QStringLiteral("PNG图像 (*.png)"));
    if (!path.isEmpty()) {
        write(path, pngBytes());
    }
}

void PreviewWindow::exportSvg() {
    if (!PreviewCanWriteSvg()) {
        return;
    }
    const QString path = askPath(QStringLiteral("SVG图像 (*.svg)"));
    if (!path.isEmpty()) {
        write(path, svgBytes());
    }
}

}  // namespace wayfrel
