/*
 * Draws the preview's points on a flat east/north plane. A view is a centre in metres plus a scale
 * in pixels per metre, and toScreen maps every position through it with north upward. fitAll
 * derives the view from the points' bounding box, while zoomAt, dragging and gestures change it;
 * userMoved_ records a change by hand, which stops a resize from refitting. render paints the
 * route, dots, far dots, labels, scale bar and north arrow for any painter and size, so the
 * widget's own paint and the exported pictures share it. Hovering and double-clicking use pointAt
 * to find the point under the pointer.
 */
#include "preview_canvas.h"

#include <QGestureEvent>
#include <QImage>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QPolygonF>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formats/gpx_document.h"
#include "run/preview_data.h"

namespace wayfrel {
namespace {

constexpr double kMargin = 30.0;            // px around the points when fitted
constexpr double kPickRadius = 8.0;         // px: how near the pointer must be
constexpr double kDotSize = 5.0;            // px
constexpr double kFarDotSize = 8.0;         // px
constexpr double kMinScale = 1e-6;          // px per metre: the whole earth in a pixel
constexpr double kMaxScale = 1e4;           // px per metre: a millimetre in ten pixels
constexpr double kSinglePointSpan = 100.0;  // m shown around a lone point
const QColor kRouteColour(90, 90, 90);
const QColor kDotColour(20, 70, 200);
const QColor kFarColour(220, 0, 0);

// Takes the view's pointer and length, so the text need not end in a null character.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Formats the value with AppendLongitude or AppendCoordinate from the GPX document code and reads
// the resulting bytes as Latin-1.
QString Degrees(double value, bool longitude) {
    std::string text;
    longitude ? AppendLongitude(text, value) : AppendCoordinate(text, value);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// 1, 2 or 5 times a power of ten, not above `limit` metres.
double NiceLength(double limit) {
    // Expects a positive limit. Example: a limit of 327 gives power 100; 500 is too long, 200
    // fits, so 200 m. A limit of 1200 gives power 1000; 5000 and 2000 are too long, so 1000 m.
    const double power = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= limit) {
            return step * power;
        }
    }
    return power;
}

// Six significant digits, with kilometres from 1000 m on: 1500 gives "1.5 km" and 200 gives "200
// m".
QString LengthText(double metres) {
    if (metres >= 1000.0) {
        return QString::number(metres / 1000.0, 'g', 6) + QStringLiteral(" km");
    }
    return QString::number(metres, 'g', 6) + QStringLiteral(" m");
}

// A round dot of `diameter` pixels, antialiased, on transparency.
QImage DotImage(const QColor& colour, double diameter) {
    // Two extra pixels keep the antialiased rim inside the image: a 5 px dot gets a 7 px square
    // and an 8 px dot a 10 px one.
    const int side = static_cast<int>(std::ceil(diameter)) + 2;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), diameter / 2.0, diameter / 2.0);
    return image;
}

void DrawDots(QPainter& painter, const QPolygonF& centres, const QImage& dot, QSize size) {
    // The rectangle is widened left and up by one dot size, so a dot whose top-left corner lies in
    // it can still reach the picture. Example: with a 7 px dot on a 720 px wide view, corners from
    // x = -7 up to 720 pass, and every other dot is skipped without drawing.
    const QRectF visible = QRectF(QPointF(0, 0), size).adjusted(-dot.width(), -dot.height(), 0, 0);
    const QPointF half(dot.width() / 2.0, dot.height() / 2.0);
    for (const QPointF& centre : centres) {
        const QPointF corner = centre - half;
        if (visible.contains(corner)) {
            painter.drawImage(QPoint(qRound(corner.x()), qRound(corner.y())), dot);
        }
    }
}

}  // namespace

// index must be below data.size(). Plane input shows X and Y as typed; otherwise the local east
// and north come from positions() at the same index.
QString PointDetails(const PreviewData& data, std::size_t index) {
    const RunPoint& point = data.point(index);
    QString plane;
    if (data.isPlane()) {
        plane = QStringLiteral("X %1  Y %2")
                    .arg(QString::number(point.x, 'f', 3), QString::number(point.y, 'f', 3));
    } else {
        const PlanePosition& p = data.positions()[index];
        plane = QStringLiteral("东 %1 m  北 %2 m（局部）")
                    .arg(QString::number(p.east, 'f', 3), QString::number(p.north, 'f', 3));
    }
    return QStringLiteral("%1\n第%2行\n%3\n纬度 %4  经度 %5")
        .arg(FromUtf8(data.name(index)), QString::number(data.line(index)), plane,
             Degrees(point.latitude, false), Degrees(point.longitude, true));
}

// Mouse tracking delivers move events with no button pressed, which the hover details need. The
// widget is marked opaque because render fills its whole area with white first. The pinch gesture
// must be grabbed for Gesture events to reach event().
PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(200, 150);
    setAttribute(Qt::WA_OpaquePaintEvent);
    grabGesture(Qt::PinchGesture);
    QFont labels = font();
    // Families that can show Chinese names come first, and the current family is the last
    // fallback.
    labels.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                        QStringLiteral("Microsoft YaHei"), labels.family()});
    setFont(labels);
}

PreviewCanvas::~PreviewCanvas() = default;

void PreviewCanvas::setData(std::shared_ptr<const PreviewData> data) {
    data_ = std::move(data);
    userMoved_ = false;
    fitAll();
}

// Centres the view on the middle of the points' bounding box and picks the largest scale at which
// the box fits inside the widget less kMargin on each side. Example: a box 1800 m wide and 450 m
// tall in a 720×500 widget gives roomX 660 and roomY 440, so the scale is min(660/1800, 440/450) ≈
// 0.367 px/m.
void PreviewCanvas::fitAll() {
    userMoved_ = false;
    // With no data or no points the old centre and scale stay, and render shows the empty message.
    if (!data_ || data_->size() == 0) {
        update();
        return;
    }
    double minEast = data_->positions().front().east, maxEast = minEast;
    double minNorth = data_->positions().front().north, maxNorth = minNorth;
    for (const PlanePosition& p : data_->positions()) {
        minEast = std::min(minEast, p.east);
        maxEast = std::max(maxEast, p.east);
        minNorth = std::min(minNorth, p.north);
        maxNorth = std::max(maxNorth, p.north);
    }
    centreEast_ = (minEast + maxEast) / 2.0;
    centreNorth_ = (minNorth + maxNorth) / 2.0;
    const double width = std::max(maxEast - minEast, 0.0);
    const double height = std::max(maxNorth - minNorth, 0.0);
    // room is used only for a lone point, whose 100 m span then fills the shorter side less the
    // margins. Taking at least 1 keeps the scale positive when the widget is smaller than its
    // margins.
    const double room = std::max(1.0, std::min(this->width(), this->height()) - 2.0 * kMargin);
    const double roomX = std::max(1.0, this->width() - 2.0 * kMargin);
    const double roomY = std::max(1.0, this->height() - 2.0 * kMargin);
    if (width == 0.0 && height == 0.0) {
        scale_ = room / kSinglePointSpan;
    } else {
        // When all points share one east or one north value, that side's ratio is replaced by
        // kMaxScale, so the minimum takes the other side's ratio.
        scale_ = std::min(width > 0.0 ? roomX / width : kMaxScale,
                          height > 0.0 ? roomY / height : kMaxScale);
    }
    // Keeps extreme spreads within kMinScale and kMaxScale, for example points a millimetre apart
    // or half the earth apart.
    scale_ = std::clamp(scale_, kMinScale, kMaxScale);
    update();
}

// Screen y grows downward, so north is subtracted. Example: a point 10 m north of the centre at 2
// px/m lands 20 px above the middle.
QPointF PreviewCanvas::toScreen(double east, double north, QSize size) const {
    return {size.width() / 2.0 + (east - centreEast_) * scale_,
            size.height() / 2.0 - (north - centreNorth_) * scale_};
}

QPointF PreviewCanvas::toScreen(std::size_t index) const {
    // data_ must be set and index must be below its size.
    const PlanePosition& p = data_->positions()[index];
    return toScreen(p.east, p.north, size());
}

// Checks every point and keeps the last one whose squared screen distance is no larger than the
// best found so far, starting from kPickRadius squared. Comparing squares avoids square roots, and
// on a tie the later point in the list wins.
std::optional<std::size_t> PreviewCanvas::pointAt(QPointF position) const {
    if (!data_) {
        return std::nullopt;
    }
    std::optional<std::size_t> best;
    double bestDistance = kPickRadius * kPickRadius;
    for (std::size_t i = 0; i < data_->size(); ++i) {
        const QPointF d = toScreen(i) - position;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void PreviewCanvas::zoomAt(QPointF anchor, double factor) {
    // A factor that would pass the limits stops at them, and the anchor still keeps its place.
    const double newScale = std::clamp(scale_ * factor, kMinScale, kMaxScale);
    // The ground under the anchor stays under it.
    const double east = centreEast_ + (anchor.x() - width() / 2.0) / scale_;
    // The ground under the anchor must be read with the old scale before scale_ changes. Example:
    // at 1 px/m an anchor 100 px right of the middle is 100 m east of the centre. With factor 2
    // the centre moves 50 m east, so that ground lies 100 px right of the middle again.
    const double north = centreNorth_ - (anchor.y() - height() / 2.0) / scale_;
    scale_ = newScale;
    centreEast_ = east - (anchor.x() - width() / 2.0) / scale_;
    centreNorth_ = north + (anchor.y() - height() / 2.0) / scale_;
    userMoved_ = true;
    update();
}

// Layers are drawn in order: route, dots, far dots, labels, then the scale bar and north arrow, so
// each lies on top of the ones before it.
void PreviewCanvas::render(QPainter& painter, QSize size) const {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    // With no points the picture is white with only the centred message.
    if (!data_ || data_->size() == 0) {
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("没有点"));
        return;
    }
    const auto& positions = data_->positions();
    QPolygonF route;
    route.reserve(static_cast<qsizetype>(positions.size()));
    for (const PlanePosition& p : positions) {
        route.append(toScreen(p.east, p.north, size));
    }
    // Antialiasing costs more than it shows once points crowd.
    const bool smooth = positions.size() <= 20000;
    painter.setRenderHint(QPainter::Antialiasing, smooth);

    painter.setPen(QPen(kRouteColour, 0));  // cosmetic: one pixel at any zoom
    painter.drawPolyline(route);

    QPolygonF far;
    // route holds the screen positions in list order, so a far point's index picks its position
    // directly; far indices must be below the point count.
    for (const std::size_t i : data_->farPoints()) {
        far.append(route[static_cast<qsizetype>(i)]);
    }
    // Only a raster paint engine, as for a QImage, gets the copied dot pictures. Other engines,
    // such as the SVG generator's, get round-capped points of the same sizes and colours.
    const bool raster =
        painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster;
    if (raster) {
        // On pixels a dot is a copied picture: stroking 100,000 round points
        // costs ten times as much.
        static const QImage dot = DotImage(kDotColour, kDotSize);
        static const QImage farDot = DotImage(kFarColour, kFarDotSize);
        DrawDots(painter, route, dot, size);
        // Far dots come after the ordinary ones, so the larger red dot covers the blue one at the
        // same place.
        DrawDots(painter, far, farDot, size);
    } else {
        painter.setPen(QPen(kDotColour, kDotSize, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoints(route);
        painter.setPen(QPen(kFarColour, kFarDotSize, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoints(far);
    }

    drawLabels(painter, size);
    // Labels may have been drawn without antialiasing in a crowd, but the scale bar and arrow are
    // always smooth.
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawScaleBar(painter, size);
    drawNorthArrow(painter, size);
}

void PreviewCanvas::drawLabels(QPainter& painter, QSize size) const {
    // Cells are free (0), tried (2) or covered by a drawn label (1). Example: a 16 px line height
    // gives 8 px cells, and a 720×600 view then has 91×76 of them.
    const QFontMetrics metrics(font());
    // Half a line high: a label then takes two or three rows, packing closer
    // than whole-line cells would.
    const int cell = std::max(1, metrics.height() / 2);
    const int columns = size.width() / cell + 1;
    const int rows = size.height() / cell + 1;
    // One byte per cell; the extra column and row hold the partial cells at the right and bottom
    // edges.
    std::vector<unsigned char> taken(static_cast<std::size_t>(columns) * rows, 0);
    const auto at = [&](int column, int row) -> unsigned char& {
        return taken[static_cast<std::size_t>(row) * columns + column];
    };
    painter.setFont(font());

    // A label covers the cells its text box touches; it is drawn only where
    // none of them is taken (1) or tried (2). Far points are labelled first,
    // so that they always carry their names.
    const auto place = [&](std::size_t index, const QColor& colour) {
        const PlanePosition& p = data_->positions()[index];
        // The text starts kFarDotSize px right of the dot with its baseline 2 px higher, so it
        // clears even a far dot.
        const QPointF anchor = toScreen(p.east, p.north, size) + QPointF(kFarDotSize, -2.0);
        // The text's ascent and descent must fit in the picture vertically and its start
        // horizontally. Written negated, the test also rejects NaN positions.
        if (!(anchor.x() >= 0.0 && anchor.x() < size.width() && anchor.y() >= metrics.ascent() &&
              anchor.y() + metrics.descent() < size.height())) {
            return;  // off the picture (and beyond what an int holds, when zoomed in far)
        }
        const int column = static_cast<int>(std::floor(anchor.x() / cell));
        const int top = static_cast<int>(std::floor((anchor.y() - metrics.ascent()) / cell));
        const int bottom = static_cast<int>(std::floor((anchor.y() + metrics.descent()) / cell));
        // At the top cell a tried mark already blocks. At the bottom only a drawn label blocks,
        // because tried marks are only ever set on top cells.
        if (column < 0 || top < 0 || column >= columns || bottom >= rows || at(column, top) != 0 ||
            at(column, bottom) == 1) {
            return;  // the quick test that rejects most labels of a crowd
        }
        // One try per anchor cell: measuring text is what costs, and in a
        // crowd the next point's label would collide the same way.
        at(column, top) = 2;
        const QString name = FromUtf8(data_->name(index));
        // The name is measured only after the cheap tests pass. A label that would cross the right
        // edge is dropped, not clipped.
        const int right =
            static_cast<int>(std::floor((anchor.x() + metrics.horizontalAdvance(name)) / cell));
        if (right >= columns) {
            return;
        }
        // Every cell the text box touches is checked before any is marked, so a rejected label
        // leaves only its tried top cell behind.
        for (int row = top; row <= bottom; ++row) {
            for (int c = column; c <= right; ++c) {
                if (at(c, row) == 1) {
                    return;
                }
            }
        }
        for (int row = top; row <= bottom; ++row) {
            for (int c = column; c <= right; ++c) {
                at(c, row) = 1;
            }
        }
        painter.setPen(colour);
        painter.drawText(anchor, name);
    };
    for (const std::size_t i : data_->farPoints()) {
        place(i, kFarColour);
    }
    // Then the route's two ends, then the rest in list order.
    const std::size_t last = data_->size() - 1;
    for (const std::size_t end : {std::size_t{0}, last}) {
        if (!data_->isFar(end)) {
            place(end, Qt::black);
        }
    }
    // Interior points only, from index 1 to last - 1, because the ends were placed above.
    for (std::size_t i = 1; i < last; ++i) {
        if (!data_->isFar(i)) {
            place(i, Qt::black);
        }
    }
}

void PreviewCanvas::drawScaleBar(QPainter& painter, QSize size) const {
    // The bar is the longest round length no longer than 120 px. Example: at 0.367 px/m, 120 px is
    // about 327 m, NiceLength gives 200 m, and the bar is drawn about 73 px long with "200 m"
    // above it.
    const double metres = NiceLength(120.0 / scale_);
    const double pixels = metres * scale_;
    // Placed 12 px from the left and 14 px above the bottom, with 6 px ticks rising at both ends.
    const QPointF start(12.0, size.height() - 14.0);
    const QPointF end = start + QPointF(pixels, 0.0);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(start, end);
    painter.drawLine(start, start - QPointF(0, 6));
    painter.drawLine(end, end - QPointF(0, 6));
    painter.drawText(start + QPointF(0, -8), LengthText(metres));
}

void PreviewCanvas::drawNorthArrow(QPainter& painter, QSize size) const {
    // An upward arrowhead with a notched base, its tip 24 px from the right edge, with "N" centred
    // under it.
    const QPointF tip(size.width() - 24.0, 12.0);
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(8, 24));
    arrow.lineTo(tip + QPointF(0, 18));
    arrow.lineTo(tip + QPointF(-8, 24));
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::black);
    painter.drawPath(arrow);
    // The brush is reset so the caller's later drawing on this painter is not filled.
    painter.setBrush(Qt::NoBrush);
    const QFontMetrics metrics(painter.font());
    const QString north = QStringLiteral("N");
    painter.drawText(tip + QPointF(-metrics.horizontalAdvance(north) / 2.0, 24 + metrics.ascent()),
                     north);
}

void PreviewCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole widget is painted each time, whatever region the event names.
    render(painter, size());
}

void PreviewCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Until the user pans or zooms, every new size refits the points; after that the view keeps
    // its centre and scale.
    if (!userMoved_) {
        fitAll();
    }
}

void PreviewCanvas::wheelEvent(QWheelEvent* event) {
    // One notch (120) zooms by a fifth.
    zoomAt(event->position(), std::pow(1.2, event->angleDelta().y() / 120.0));
    event->accept();
}

void PreviewCanvas::mousePressEvent(QMouseEvent* event) {
    // Only the left button starts a drag; dragFrom_ then holds the last pointer position.
    if (event->button() == Qt::LeftButton) {
        dragFrom_ = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void PreviewCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (dragFrom_) {
        // The ground follows the pointer: 60 px to the right at 2 px/m moves the centre 30 m west.
        // The north change is added because screen y runs south.
        const QPointF delta = event->position() - *dragFrom_;
        dragFrom_ = event->position();
        centreEast_ -= delta.x() / scale_;
        centreNorth_ += delta.y() / scale_;
        userMoved_ = true;
        update();
        return;
    }
    // With no drag, hovering shows the details of the nearest point within kPickRadius, or else
    // hides any tooltip.
    if (const auto index = pointAt(event->position())) {
        showDetails(*index, event->globalPosition().toPoint());
    } else {
        QToolTip::hideText();
    }
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragFrom_.reset();
        unsetCursor();
    }
}

void PreviewCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click ends any drag, and the point's line number is narrowed to int for the signal.
    dragFrom_.reset();
    if (const auto index = pointAt(event->position())) {
        emit pointActivated(static_cast<int>(data_->line(*index)));
    }
}

bool PreviewCanvas::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        // Touchpad pinch (macOS, Wayland).
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is a relative change, so 1 + value is the factor: 0.5 makes
            // everything half as large again.
            zoomAt(gesture->position(), 1.0 + gesture->value());
            return true;
        }
    } else if (event->type() == QEvent::Gesture) {
        // Touch-screen pinch.
        auto* gestures = static_cast<QGestureEvent*>(event);
        // Only a pinch is handled. Its centre point is global and is mapped into the widget first.
        // A factor of zero or less is ignored, but the pinch is still accepted and the event
        // counts as handled.
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            const qreal factor = pinch->scaleFactor();
            if (factor > 0.0) {
                zoomAt(mapFromGlobal(pinch->centerPoint()), factor);
            }
            gestures->accept(pinch);
            return true;
        }
    }
    return QWidget::event(event);
}

void PreviewCanvas::showDetails(std::size_t index, QPoint globalPosition) {
    // data_ is set here, because pointAt returns an index only when there is data.
    QToolTip::showText(globalPosition, PointDetails(*data_, index), this);
}

}  // namespace wayfrel
