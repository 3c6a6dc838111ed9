/*
 * Paints the main window's artwork in code. The background sums seven Gaussian hills over a gently
 * tilted plane, samples that surface on a 6-pixel grid and traces contours every 20 units by
 * marching squares. A map grid, a dashed traverse and station marks are drawn on top, and the
 * finished image is cached in a function-local static. The icon is drawn in a 64-unit design space
 * scaled to any size, and SurveyIcon packs six sizes of it into one QIcon.
 */
#include "artwork.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>
#include <array>
#include <cmath>

namespace wayfrel {
namespace {

struct Hill {
    double x, y, height, radius;
};

// A fixed landscape: a few hills and one hollow, so every start shows the
// same sheet.
constexpr std::array<Hill, 7> kHills = {{
    {300, 260, 420, 230},
    {820, 420, 520, 300},
    {1350, 300, 380, 210},
    {560, 900, 460, 260},
    {1180, 930, 350, 240},
    {1500, 1100, 300, 180},
    {980, 640, -160, 150},
}};

// The base plane rises 0.05 per pixel to the right from 60, and each hill adds its height where it
// is centred, fading with distance. At (300, 260) the first hill contributes its full 420 on top
// of 60 + 15. Y distances are stretched by 1.2, so hills are narrower north to south, and the
// negative height makes the hollow.
double Elevation(double x, double y) {
    double h = 60.0 + 0.05 * x;
    for (const Hill& hill : kHills) {
        const double dx = x - hill.x;
        const double dy = (y - hill.y) * 1.2;
        h += hill.height * std::exp(-(dx * dx + dy * dy) / (2.0 * hill.radius * hill.radius));
    }
    return h;
}

// Contour segments of one level by marching squares over a regular grid.
void AddContourSegments(const std::vector<double>& grid, int cols, int rows, double cell,
                        double level, QVector<QLineF>& out) {
    // Samples are stored row by row, with cols + 1 values in each row.
    auto at = [&](int c, int r) { return grid[static_cast<std::size_t>(r * (cols + 1) + c)]; };
    auto cross = [level](QPointF a, double va, QPointF b, double vb) {
        // vb - va is never zero here, because a crossing is only computed when the two corners lie
        // on opposite sides of the level.
        const double t = (level - va) / (vb - va);
        return a + (b - a) * t;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QPointF p[4] = {{c * cell, r * cell},
                                  {(c + 1) * cell, r * cell},
                                  {(c + 1) * cell, (r + 1) * cell},
                                  {c * cell, (r + 1) * cell}};
            const double v[4] = {at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1)};
            QPointF hits[4];
            int n = 0;
            // The four edges form a closed loop, so the number of crossings is always even: 0, 2
            // or 4.
            for (int e = 0; e < 4; ++e) {
                const int f = (e + 1) % 4;
                if ((v[e] < level) != (v[f] < level)) {
                    hits[n++] = cross(p[e], v[e], p[f], v[f]);
                }
            }
            if (n >= 2) {
                out.append(QLineF(hits[0], hits[1]));
            }
            // Four crossings is the saddle case, which is split into the pairs (0, 1) and (2, 3)
            // without testing the cell's centre.
            if (n == 4) {
                out.append(QLineF(hits[2], hits[3]));
            }
        }
    }
}

QImage DrawBackground() {
    constexpr int kWidth = 1632;
    constexpr int kHeight = 1224;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(247, 243, 228));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Map grid, one line every 100 px.
    painter.setPen(QPen(QColor(196, 214, 232), 1.0));
    for (int x = 0; x <= kWidth; x += 100) {
        painter.drawLine(x, 0, x, kHeight);
    }
    for (int y = 0; y <= kHeight; y += 100) {
        painter.drawLine(0, y, kWidth, y);
    }

    constexpr double kCell = 6.0;
    // 1632 / 6 = 272 and 1224 / 6 = 204, so the grid has 273 × 205 cells and 274 × 206 samples,
    // and its last column and row extend past the image edge so that no strip goes uncovered.
    const int cols = static_cast<int>(kWidth / kCell) + 1;
    const int rows = static_cast<int>(kHeight / kCell) + 1;
    std::vector<double> grid(static_cast<std::size_t>((cols + 1) * (rows + 1)));
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c) {
            grid[static_cast<std::size_t>(r * (cols + 1) + c)] = Elevation(c * kCell, r * kCell);
        }
    }
    for (int level = 20; level <= 800; level += 20) {
        QVector<QLineF> segments;
        // Contours are traced at 20.5, 40.5, … 800.5 rather than at the whole levels.
        AddContourSegments(grid, cols, rows, kCell, level + 0.5, segments);
        // Every fifth line, at each multiple of 100, is an index contour, drawn darker and
        // thicker.
        const bool index = level % 100 == 0;
        painter.setPen(
            QPen(index ? QColor(184, 140, 98) : QColor(214, 184, 150), index ? 1.6 : 0.9));
        painter.drawLines(segments);
    }

    // A traverse between survey stations.
    const QPolygonF traverse(
        {{140, 1080}, {420, 760}, {700, 820}, {980, 520}, {1260, 600}, {1520, 240}});
    painter.setPen(QPen(QColor(200, 90, 90, 150), 1.6, Qt::DashLine));
    painter.drawPolyline(traverse);
    painter.setPen(QPen(QColor(150, 60, 60, 180), 1.4));
    painter.setBrush(QColor(255, 255, 255, 200));
    for (const QPointF& station : traverse) {
        // Each station is marked by a small triangle centred near it with a dot at the station
        // itself.
        QPolygonF mark(
            {station + QPointF(0, -9), station + QPointF(8, 5), station + QPointF(-8, 5)});
        painter.drawPolygon(mark);
        painter.drawEllipse(station, 1.5, 1.5);
    }
    return image;
}

QPixmap DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintSurveyIcon(painter, size);
    // The painter has to be finished with the image before it is converted to a pixmap.
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace

void PaintSurveyIcon(QPainter& painter, double size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing below uses a 64 × 64 design space, so a size of 32 halves every coordinate; save
    // and restore leave the caller's painter as it was.
    painter.scale(size / 64.0, size / 64.0);

    painter.setPen(QPen(QColor(40, 80, 120), 2.0));
    painter.setBrush(QColor(214, 236, 214));
    painter.drawEllipse(QPointF(32, 32), 29, 29);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(150, 110, 70), 1.6));
    for (double r : {22.0, 15.0, 8.5}) {
        painter.drawEllipse(QPointF(33, 35), r, r * 0.8);
    }
    painter.setPen(QPen(QColor(170, 20, 20), 2.4));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPolygon(QPolygonF({{32, 14}, {46, 40}, {18, 40}}));
    painter.setBrush(QColor(170, 20, 20));
    painter.drawEllipse(QPointF(32, 31), 3, 3);
    painter.restore();
}

const QImage& SurveyBackground() {
    // The background is painted on the first call only, and the static initialisation is
    // thread-safe in C++11 and later.
    static const QImage image = DrawBackground();
    return image;
}

QIcon SurveyIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        icon.addPixmap(DrawIcon(size));
    }
    return icon;
}

}  // namespace wayfrel
