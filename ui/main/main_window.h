#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "geodesy/datum_table.h"
#include "geodesy/transformation.h"
#include "run/conversion_settings.h"
#include "ui/common/box_text.h"
#include "ui/main/main_window_controls.h"

class QLabel;
class QPlainTextEdit;

namespace Ui {
class MainWindow;
}

namespace wayfrel {

class DatumParameters;
class MainMenu;
class SevenParameterIndicator;
class SystemChoice;
class TransformationIndicator;
struct GenerateGpxOutput;
class PreviewWindow;

// The main window: the point list, the five conversion parameters, the choice
// of coordinate system, the output box and the four buttons. It computes
// nothing itself; the buttons hand over to the Generate-GPX run, to saving, to
// the calculator (through calculatorRequested) and to the program's end
// (through endRequested). Controls keep their object names (Text1, Command1…).
class MainWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // A solved shift put in force: the built-in systems chosen, its datum's
    // option selected, DX, DY, DZ in
    // the boxes and, for seven parameters, rotations and scale in force until
    // "改回三参数" (seven_parameter_indicator.h).
    void applyShift(const Shift& shift);

    // A system (with the shift solved for it) chosen in place of the datum
    // option and Lo, as if picked from the 坐标系 list.
    void applySystem(const CoordinateSystem& system);
    // A transformation from GPS to a plane or local grid (shift, four
    // parameters, height fit) put in force: every run goes through its chain
    // until "取消转换"; shown in a strip as seven parameters are. Another
    // transformation is refused with a message (false).
    bool applyTransformation(const Transformation& transformation);

    // The conversion settings the window shows: what every run from it
    // (生成GPX文件, 打开GPX文件…, the exports) converts with, and what
    // wayfrel.ini keeps.
    ConversionSettings settings() const;
    // Shows `settings` (datum, Lo, H, every datum's shift, the meridian
    // choice and seven parameters in force).
    void showSettings(const ConversionSettings& settings);

    // A file named on the command line: a .gpx read as 打开GPX文件… does, a
    // point list into the list box as 打开点列表… does.
    void openNamedFile(const QString& path);

  public slots:
    // The points of the last successful run: drawn in the one "点位预览"
    // window, or written as KML or CSV to a file the user names. Before any
    // run they say that there is nothing yet.
    void showPreview();
    void exportKml();
    void exportCsv();
    // 导出GIS、CAD、Excel…: the same points through GDAL on WGS-84 (EPSG:4326),
    // the route as a line: Shapefile (names in UTF-8 or, as the dialog's
    // second entry, GBK), DXF, Excel, GeoPackage, GeoJSON or KMZ.
    void exportGis();

  signals:
    // A run succeeded: the preview and the exports have points from now on.
    void runSucceeded();
    // "计算程序": the calculator window is to be shown.
    void calculatorRequested();
    // "结    束": the program is to end at once.
    void endRequested();
    // The common-point window "多点求转换参数" is to be shown.
    void commonPointsRequested();
    // The window "坐标转换" (any system to any other) is to be shown.
    void transformRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void centreOnScreen();
    void runConversion();
    // The run through the transformation in force: the list on its (local)
    // grid to GPS.
    void runThroughTransformation(const ConversionSettings& now);
    void saveGpx();
    bool dropListFile(QEvent* event);
    // The last run's points for the preview and the exports (main_window_preview.cpp).
    void setUpPreviewOffer();
    void keepRun(GenerateGpxOutput&& output);
    bool haveRun();
    void exportPoints(const QString& title, const QString& filter, const std::string& bytes);
    void selectLine(int line);
    // The controls of the built-in systems (datum options, Lo, dx, dy, dz)
    // enabled unless a saved system is chosen; the list heading and the
    // height kind by the system.
    void showSystemChoice();
    void showListHeading();
    // While a saved system or a transformation is in force the greyed Lo,
    // dx, dy, dz boxes show its values; the typed texts wait aside
    // (typedAside_) and come back with the built-in systems.
    void showValuesInForce(const CoordinateSystem& system, const SevenParameters& shift);
    void showTypedValues();
    // Lo (0), dx, dy, dz (1–3) as typed, whatever the boxes show.
    QString typedText(int box) const;

    std::unique_ptr<Ui::MainWindow> ui;
    MainWindowControls controls_;  // the layout's controls by role
    MainMenu* menu_ = nullptr;
    DatumParameters* datums_ = nullptr;
    bool placed_ = false;
    bool generated_ = false;  // a run has succeeded: there is a document to save
    QString lastSaveFolder_;  // where the save dialog opens
    std::shared_ptr<const GenerateGpxOutput> lastRun_;
    QPointer<PreviewWindow> preview_;
    QLabel* previewOffer_ = nullptr;
    // Under the H box: which height H and the list's heights are (正常高 or
    // 大地高), by the system in force.
    QLabel* heightKind_ = nullptr;
    // The last run's coordinate system and shift in words, and its H (m), for
    // the present-day GPX and the GIS exports.
    std::string lastRunDescription_;
    double lastRunHeight_ = 0.0;
    SevenParameterIndicator* sevenParameters_ = nullptr;
    SystemChoice* systemChoice_ = nullptr;
    TransformationIndicator* transformation_ = nullptr;
    std::optional<std::array<QString, 4>> typedAside_;
};

}  // namespace wayfrel
