// Draws the window's icon for the desktop: one PNG per size and one SVG, with
// the same painting code the window uses, so the menu shows the same mark.
// usage: wayfrel_render_icons OUTPUT_DIR SIZE...
// writes OUTPUT_DIR/<n>x<n>/apps/wayfrel.png and OUTPUT_DIR/scalable/apps/wayfrel.svg
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/main/artwork.h"

namespace {

bool WritePng(const QString& root, int size) {
    const QString dir = QString("%1/%2x%2/apps").arg(root).arg(size);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    wayfrel::PaintSurveyIcon(painter, size);
    painter.end();
    return QDir().mkpath(dir) && image.save(dir + "/wayfrel.png", "PNG");
}

// QSvgGenerator ends a polygon by a line back to its first point instead of
// closing it, so SVG renderers draw a spike of line cap at that corner.
bool CloseOutlines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QString svg = QString::fromUtf8(file.readAll());
    file.close();
    static const QRegularExpression kReturnToStart(R"re((d="M([0-9.,-]+)(?: L[0-9.,-]+)+) L\2")re");
    svg.replace(kReturnToStart, R"(\1 Z")");
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(svg.toUtf8()) >= 0 &&
           file.flush();
}

bool WriteSvg(const QString& root) {
    const QString dir = root + "/scalable/apps";
    if (!QDir().mkpath(dir)) {
        return false;
    }
    constexpr int kSize = 64;
    QSvgGenerator svg;
    svg.setFileName(dir + "/wayfrel.svg");
    svg.setSize(QSize(kSize, kSize));
    svg.setViewBox(QRect(0, 0, kSize, kSize));
    svg.setTitle("Wayfrel");
    svg.setDescription("A triangulation station mark on a contoured disc");
    QPainter painter;
    if (!painter.begin(&svg)) {
        return false;
    }
    wayfrel::PaintSurveyIcon(painter, kSize);
    if (!painter.end()) {
        return false;
    }
    return CloseOutlines(dir + "/wayfrel.svg");
}

}  // namespace

int main(int argc, char** argv) {
    // Only lines and fills: painting them needs no application object and no
    // display, so the build runs headless.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    if (arguments.size() < 3) {
        std::fputs("usage: wayfrel_render_icons OUTPUT_DIR SIZE...\n", stderr);
        return 2;
    }
    const QString root = arguments[1];
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        bool ok = false;
        const int size = arguments[i].toInt(&ok);
        if (!ok || size < 1 || !WritePng(root, size)) {
            std::fprintf(stderr, "wayfrel_render_icons: cannot write the %s px icon\n",
                         arguments[i].toLocal8Bit().constData());
            return 1;
        }
    }
    if (!WriteSvg(root)) {
        std::fputs("wayfrel_render_icons: cannot write the SVG icon\n", stderr);
        return 1;
    }
    return 0;
}
