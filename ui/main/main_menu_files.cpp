// The main menu's other files: sheets into the list box, WGS-84 sheets and
// GIS layers through the way back, and the way back's points out through GDAL.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QWidget>
#include <variant>

#include "formats/gdal_points.h"
#include "io/gis_output.h"
#include "io/sheet_file.h"
#include "run/layer_points.h"
#include "text/number_field.h"
#include "text/sheet_points.h"
#include "text/system_spelling.h"
#include "ui/common/dialogs.h"
#include "ui/main/gis_choices.h"
#include "ui/main/gpx_opening.h"
#include "ui/main/main_menu.h"

namespace wayfrel {

// Gathers points from a sheet or a GIS layer, stops at the first error with a message, then
// converts them with OpenWgsPointsForList and shows the result as a GPX opening would be shown.
void MainMenu::openWgsPointsAt(const QString& path) {
    const std::string native = QFile::encodeName(path).toStdString();
    const QString fileName = QFileInfo(path).fileName();
    std::vector<WgsPoint> points;
    QString error;
    QString layerNote;
    if (IsSheetFile(native)) {
        auto read = ReadSheetFile(QFile::encodeName(path), std::nullopt);
        // Each read yields either a message or its data; a message ends the gathering, and later
        // steps are skipped because error is no longer empty.
        if (const auto* message = std::get_if<QString>(&read)) {
            error = *message;
        } else {
            const Sheet& sheet = std::get<Sheet>(read);
            const auto rows = ReadSheetPoints(sheet.rows, sheet.name, true);
            if (const auto* message = std::get_if<std::string>(&rows)) {
                error = QString::fromStdString(*message);
            } else {
                for (const SheetPoint& point : std::get<std::vector<SheetPoint>>(rows)) {
                    // Each sheet point's first and second values and its height h go into the
                    // WGS-84 point in that order.
                    points.push_back({point.name, point.first, point.second, point.h});
                }
            }
        }
    } else {
        // Points without a height are moved at the H box's height.
        const ConversionSettings settings = settings_();
        // When the H box gives no number, 0.0 is used as the assumed height.
        const double assumedHeight = ReadNumberField(settings.h).value_or(0.0);
        bool asGiven = false;
        // The reader sets asGiven; when it is true the layer's coordinates are taken as plane
        // coordinates on the system in force, not as latitude and longitude.
        const auto read = ReadGisPoints(native, std::nullopt, assumedHeight, &asGiven);
        if (const auto* message = std::get_if<std::string>(&read)) {
            error = QString::fromStdString(*message);
        } else if (asGiven) {
            // A layer without its system (a Shapefile without .prj) is read
            // on the system chosen here, and the report says so.
            const auto& layer = std::get<std::vector<GisInputPoint>>(read);
            const auto system = PlaneSystemInForce(settings);
            // With no plane system in force, the message names the file and gives the reason the
            // system cannot be had.
            if (const auto* message = std::get_if<std::string>(&system)) {
                error = QStringLiteral(
                            "“%1”没有坐标系（Shapefile缺少.prj文件），按所选坐标系读入，"
                            "但%2")
                            .arg(fileName, QString::fromStdString(*message));
            } else {
                const CoordinateSystem& on = std::get<CoordinateSystem>(system);
                // A point the system cannot take ends the opening with a message from the moving
                // step, so nothing is shown in the list.
                auto moved = LayerPointsOnSystem(layer, on, assumedHeight, fileName.toStdString(),
                                                 "所选坐标系");
                if (const auto* message = std::get_if<std::string>(&moved)) {
                    error = QString::fromStdString(*message);
                } else {
                    points = std::get<std::vector<WgsPoint>>(std::move(moved));
                    layerNote = QStringLiteral(
                                    "“%1”没有坐标系（Shapefile缺少.prj文件），已按所选坐标系 %2 "
                                    "读入其坐标。")
                                    .arg(fileName,
                                         QString::fromStdString(
                                             on.name.empty() ? PrintSystemSpelling(on) : on.name));
                }
            }
        } else {
            // A layer that carries its own system already yields latitude, longitude and height
            // here.
            for (const GisInputPoint& point : std::get<std::vector<GisInputPoint>>(read)) {
                points.push_back({point.name, point.latitude, point.longitude, point.height});
            }
        }
    }
    if (!error.isEmpty()) {
        CurrentDialogs().showMessage(window_, window_->windowTitle(), error);
        return;
    }
    // settings_() is called again, so the conversion uses the window's settings as they are at
    // this moment.
    GpxOpening opening = OpenWgsPointsForList(points, fileName, settings_());
    // The note goes above the report only for a successful opening; an error is shown without it.
    if (!layerNote.isEmpty() && opening.error.isEmpty()) {
        opening.report = layerNote + QStringLiteral("\n") + opening.report;
    }
    showOpening(opening);
}

void MainMenu::exportWayBack() {
    const QString title = window_->windowTitle();
    if (!wayBack_) {
        CurrentDialogs().showMessage(window_, title,
                                     QStringLiteral("请先用“打开GPX文件…”把GPS点换算回平面坐标。"));
        return;
    }
    const WayBackPoints& wayBack = *wayBack_;
    // For example, points that fell in two zones give a count of 2, and nothing is written, since
    // one file carries one coordinate system.
    if (wayBack.meridianCount > 1) {
        CurrentDialogs().showMessage(
            window_, title,
            QStringLiteral("“%1”的点换算到了%2个投影带，而一个文件只有一个坐标系："
                           "请在Lo框中给出中央子午线（工具 → 中央子午线 → 取Lo框的值）后重新打开。")
                .arg(wayBack.fileName)
                .arg(wayBack.meridianCount));
        return;
    }
    if (wayBack.localGrid) {
        // As transform refuses it: a GIS reader would place every point wrongly.
        CurrentDialogs().showMessage(
            window_, title,
            QStringLiteral("“%1”的点按含四参数的转换换算到了本地坐标系，没有可写入GIS文件的"
                           "坐标系：请用“保存点列表…”保存（编号,X,Y）。")
                .arg(wayBack.fileName));
        return;
    }
    QString chosen;
    const QString path = CurrentDialogs().askSaveFileNameAndFilter(
        window_, QStringLiteral("导出换算回的平面坐标"), GisFilters(), &chosen);
    if (path.isEmpty()) {
        return;
    }
    // The filter chosen in the dialog selects the output format and its encoding.
    const GisChoice& choice = GisChoiceFor(chosen);
    QString error;
    try {
        const std::vector<GisPoint>& points = wayBack.points;
        // The first and last point names are joined: 4+01 and 4+15 give "4+01 TO 4+15"; with no
        // points the name is empty.
        const std::string lineName =
            points.empty() ? std::string() : points.front().name + " TO " + points.back().name;
        std::string warning;
        // Only DXF output gets the line flag; every other format gets the points alone.
        const bool line = choice.format == GisFormat::kDxf;
        const std::vector<GisFile> files = GisFilesOf(points, wayBack.system, line, lineName,
                                                      choice.format, choice.encoding, &warning);
        // A warning is shown only after a successful write; a failed write leaves its reason in
        // error, which is shown below.
        if (WriteGisFilesAt(QFile::encodeName(path), choice.format, files, &error) &&
            !warning.empty()) {
            // Written; the file places the points elsewhere in GIS: said, not hidden.
            CurrentDialogs().showMessage(window_, title, QString::fromStdString(warning));
        }
    } catch (const std::exception& failure) {
        // A standard exception thrown while building or writing the files becomes the message
        // shown.
        error = QString::fromUtf8(failure.what());
    }
    if (!error.isEmpty()) {
        CurrentDialogs().showMessage(window_, title, error);
    }
}

}  // namespace wayfrel
