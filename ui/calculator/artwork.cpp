/*
 * Paints the calculator's artwork with QPainter. The background is a diagonal pale gradient, then
 * a 20-pixel grid, then fourteen wobbly contour rings around a point near the lower right. The
 * icon is drawn in a 32-unit design space and scaled to 16, 32 and 48 pixels, and each size is
 * added to one QIcon.
 */
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace wayfrel {

QPixmap CalculatorBackground(QSize size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // The gradient runs along the diagonal from the top-left corner to the bottom-right one.
    // Filling the whole rect covers the pixmap's uninitialised contents.
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0.0, QColor(236, 244, 250));
    sky.setColorAt(1.0, QColor(250, 246, 232));
    p.fillRect(pixmap.rect(), sky);

    // Coordinate grid, one line every 20 pixels.
    p.setPen(QPen(QColor(210, 224, 236), 1));
    // Lines fall at 0, 20, 40 and so on, stopping before the right and bottom edges.
    for (int x = 0; x < size.width(); x += 20) {
        p.drawLine(x, 0, x, size.height());
    }
    for (int y = 0; y < size.height(); y += 20) {
        p.drawLine(0, y, size.width(), y);
    }

    // Contour lines of a hill whose summit lies near the lower right corner.
    const QPointF summit(size.width() * 0.78, size.height() * 0.86);
    p.setBrush(Qt::NoBrush);
    // Ring k has base radius 22·k pixels, so the radii run from 22 to 308 and the outer rings run
    // past the edges.
    for (int ring = 1; ring <= 14; ++ring) {
        QPainterPath path;
        const double base = ring * 22.0;
        // The loop takes 181 steps of 2°; step 180 reaches 2π, back at the start point, which
        // closes the ring.
        for (int step = 0; step <= 180; ++step) {
            const double a = step * 2.0 * M_PI / 180.0;
            // The two waves change the radius by at most 0.12+0.06, so it stays between 0.82 and
            // 1.18 times the base. The ring offsets in the phases keep neighbouring rings from
            // being parallel. The x factor 1.35 stretches each ring sideways.
            const double r = base * (1.0 + 0.12 * std::sin(3 * a + ring * 0.4) +
                                     0.06 * std::cos(5 * a - ring * 0.3));
            const QPointF point(summit.x() + r * 1.35 * std::cos(a), summit.y() + r * std::sin(a));
            if (step == 0) {
                path.moveTo(point);
            } else {
                path.lineTo(point);
            }
        }
        // Rings 5 and 10 are drawn darker and thicker, as index contours.
        const bool index = ring % 5 == 0;
        p.setPen(QPen(index ? QColor(214, 190, 150) : QColor(226, 210, 180), index ? 1.4 : 0.9));
        p.drawPath(path);
    }
    return pixmap;
}

QIcon CalculatorIcon() {
    QIcon icon;
    for (const int side : {16, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // All coordinates below are in the 32×32 design; for the 16-pixel icon they are halved.
        p.scale(side / 32.0, side / 32.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 96, 160));
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
        p.setPen(QPen(QColor(120, 160, 205), 1));
        // Grid lines fall at 8, 16 and 24, inside the rounded square's 3…29 margin.
        for (int k = 8; k < 32; k += 8) {
            p.drawLine(QPointF(k, 3), QPointF(k, 29));
            p.drawLine(QPointF(3, k), QPointF(29, k));
        }
        // The triangulation marker: a triangle with its centre point.
        const QPolygonF triangle({QPointF(16, 5), QPointF(27, 25), QPointF(5, 25)});
        p.setPen(QPen(QColor(255, 255, 255), 2.2));
        p.setBrush(QColor(255, 192, 128));
        p.drawPolygon(triangle);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        // (16, 18.3) is about the triangle's centroid: ((16+27+5)/3, (5+25+25)/3) = (16, 18.33).
        p.drawEllipse(QPointF(16, 18.3), 2.6, 2.6);
        // Painting ends before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace wayfrel
