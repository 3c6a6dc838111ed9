#pragma once

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>

class QGestureEvent;

namespace wayfrel {

class PreviewData;

// The plot of the preview: the points at true scale (east right, north up),
// the route as a thin line in list order, names beside the points where they
// do not overlap, far points in red, a scale bar and a north arrow. Wheel and
// pinch zoom about the pointer, dragging pans, hovering shows a point's
// details and double-clicking a point emits its line number.
//
// Everything is drawn in one pass over the points per element (line, dots,
// labels); labels are thinned on a grid of label-height cells, so the cost
// grows linearly with the points and the labels stay few. The widget keeps
// that point layer as a picture: a wheel step or a drag shows the kept
// picture moved and scaled (a few milliseconds at any number of points) with
// a fresh scale bar and north arrow, and the exact picture follows once the
// wheel or the mouse rests for a moment. Labels keep clear of the scale bar
// and the north arrow.
class PreviewCanvas final : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewCanvas(QWidget* parent = nullptr);
    ~PreviewCanvas() override;

    // The points to show (shared with the window); fits them into the view.
    void setData(std::shared_ptr<const PreviewData> data);
    const PreviewData* data() const { return data_.get(); }

    // Draws the whole picture for a view of `size` pixels onto `painter`
    // (the widget's paint, exported pictures and the benchmark share it).
    void render(QPainter& painter, QSize size) const;

    // Where point `index` is drawn in the widget, in pixels.
    QPointF toScreen(std::size_t index) const;
    // The point drawn nearest to `position`, within a few pixels.
    std::optional<std::size_t> pointAt(QPointF position) const;
    // Pixels per metre.
    double scale() const { return scale_; }
    // Zooms by `factor` keeping the place under `anchor` where it is.
    void zoomAt(QPointF anchor, double factor);
    // True while the kept point layer is shown moved or scaled, until the
    // exact picture is drawn.
    bool showsQuickPicture() const { return settle_.isActive(); }

  public slots:
    // Shows every point, far ones included.
    void fitAll();

  signals:
    // A point was double-clicked: its line in the point list box (1-based).
    void pointActivated(int line);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QPointF toScreen(double east, double north, QSize size) const;
    void showDetails(std::size_t index, QPoint globalPosition);
    void drawPoints(QPainter& painter, QSize size) const;
    void drawLabels(QPainter& painter, QSize size) const;
    void drawOverlays(QPainter& painter, QSize size) const;
    // A view changed by the user's hand: the kept layer stands in for a moment.
    void viewMovedByHand();
    void drawScaleBar(QPainter& painter, QSize size) const;
    void drawNorthArrow(QPainter& painter, QSize size) const;

    std::shared_ptr<const PreviewData> data_;
    double centreEast_ = 0.0;
    double centreNorth_ = 0.0;
    double scale_ = 1.0;
    bool userMoved_ = false;  // until then a resize fits the points again
    std::optional<QPointF> dragFrom_;

    // The point layer as last drawn exactly, and the view it was drawn for.
    struct LayerView {
        double centreEast;
        double centreNorth;
        double scale;
        QSize size;
        qreal pixelRatio;
    };
    mutable QImage layer_;
    mutable std::optional<LayerView> layerView_;
    QTimer settle_;  // runs while the kept layer stands in for the exact one
};

}  // namespace wayfrel

namespace wayfrel {

// The hover text of point `index`: name, line number, plane coordinates (as
// typed, or the local east and north for WGS-84 input) and the latitude and
// longitude as the GPX document writes them.
QString PointDetails(const PreviewData& data, std::size_t index);

}  // namespace wayfrel
