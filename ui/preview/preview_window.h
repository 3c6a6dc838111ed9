#pragma once

#include <QByteArray>
#include <QWidget>
#include <memory>

#include "run/generate_gpx.h"

namespace Ui {
class PreviewWindow;
}

namespace wayfrel {

class PreviewCanvas;

// "点位预览": the plot of the last run's points with the far points listed
// under it (double-click one to select its line), "全部显示" and the picture's
// export as PNG and SVG.
class PreviewWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Shows the points of `run` (kept, shared).
    void setRun(std::shared_ptr<const GenerateGpxOutput> run);

    PreviewCanvas& canvas();

    // The picture as the view shows it, as PNG or SVG file bytes.
    QByteArray pngBytes() const;
    QByteArray svgBytes() const;

  public slots:
    void exportPng();
    void exportSvg();

  signals:
    // A point (or a far point in the list) was double-clicked: its line in
    // the point list box (1-based).
    void lineActivated(int line);

  private:
    QString askPath(const QString& filter);
    void write(const QString& path, const QByteArray& bytes);

    std::unique_ptr<Ui::PreviewWindow> ui;
};

// True when this build can write SVG (Qt's SVG module was found).
bool PreviewCanWriteSvg();

}  // namespace wayfrel
