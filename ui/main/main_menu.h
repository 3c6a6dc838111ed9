#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "run/conversion_settings.h"
#include "ui/main/main_window_controls.h"

class QAction;
class QActionGroup;
class QMenuBar;
class QWidget;

namespace wayfrel {

struct GpxOpening;
struct WayBackPoints;

// The main window's menu bar: 文件, 工具, 帮助. It sits above the layout, which
// moves into a content area of the layout's size, so that every control keeps
// its place relative to that area and the window grows by the bar only.
// Actions keep object names (actionOpenList, actionSaveGpx, …) for tests.
class MainMenu final : public QObject {
    Q_OBJECT
  public:
    // `settings` gives the conversion settings the window shows now.
    MainMenu(QWidget* window, const MainWindowControls& controls,
             std::function<ConversionSettings()> settings);

    QMenuBar* bar() const { return bar_; }
    // The area the layout lives in, below the bar.
    QWidget* content() const { return content_; }

    MeridianChoice meridian() const;
    void setMeridian(MeridianChoice choice);
    bool zonePrefix() const;
    void setZonePrefix(bool on);

  public slots:
    // 打开点列表…: a .txt/.csv/.dat list into the point list box (UTF-8, else
    // GB18030), or a sheet (.xlsx, .ods, .csv with a heading: columns by
    // heading, 点名, X, Y or, with WGS-84 selected, 纬度, 经度) as "name,X,Y".
    void openPointList();
    // 保存点列表…: the point list box as it stands, UTF-8 or GBK as the filter chooses.
    void savePointList();
    // 打开GPX文件…: GPS waypoints, routes and tracks into the point list box, as
    // plane coordinates under the window's ConversionSettings (the selected
    // datum, its shift in force, three or seven parameters, the Lo box or the
    // menu's zones) or, with WGS-84 selected, as latitude and longitude; the
    // output box tells what was read and which meridians were used. The list
    // replaced stays reachable with Ctrl+Z, as after 打开点列表…. The dialog
    // also takes WGS-84 points from a sheet (.xlsx, .ods, .csv: 点名, 纬度,
    // 经度, 高程) and the points of a GIS layer (.shp, .gpkg, .geojson, taken
    // to WGS-84 through the layer's own coordinate system).
    void openGpxFile();
    // 导出换算回的平面坐标…: the points the last 打开GPX文件… brought back,
    // through GDAL with the plane system they were computed on (its EPSG code
    // where EPSG has one, else the transverse Mercator with the shift as
    // TOWGS84), or on WGS-84: the dialog's formats as 导出GIS、CAD、Excel….
    void exportWayBack();
    // A file named on the command line (a double-click in the file manager):
    // a .gpx as 打开GPX文件… reads it, anything else into the list box as
    // 打开点列表… reads it.
    void openNamedFile(const QString& path);
    // 使用说明: the help window.
    void showHelp();
    // 关于 Wayfrel: version, and the libraries with their licences.
    void showAbout();

  private:
    // `filter` is the open dialog's entry chosen (the CASS entry reads CASS
    // rows); empty for a file named on the command line.
    void openPointListAt(const QString& path, const QString& filter = QString());
    void openGpxFileAt(const QString& path);
    // A WGS-84 sheet or a GIS layer through the way back (main_menu_files.cpp).
    void openWgsPointsAt(const QString& path);
    void showOpening(const GpxOpening& opening);
    void wrapContent(QWidget* window);
    void buildMenus();

    MainWindowControls controls_;
    std::function<ConversionSettings()> settings_;
    QWidget* window_;
    QMenuBar* bar_ = nullptr;
    QWidget* content_ = nullptr;
    QAction* meridianLo_ = nullptr;
    QAction* meridianZone3_ = nullptr;
    QAction* meridianZone6_ = nullptr;
    QAction* zonePrefix_ = nullptr;
    std::shared_ptr<const WayBackPoints> wayBack_;  // the last way back's points
};

// The text of 关于 Wayfrel.
QString AboutText();

}  // namespace wayfrel
