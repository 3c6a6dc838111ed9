/*
 * Builds the main window's menu bar and runs its file, tool and help actions. The constructor
 * first moves the window's child widgets into a fixed-size content widget, keeping each one's
 * geometry, visibility and tab order. It then sets a menu bar above that widget in a fixed-size
 * layout. Menu entries either run members here, click the window's existing buttons, or invoke the
 * window's signals by name. The GPX and WGS-84 openings end in showOpening, which replaces the
 * list and report and keeps the way-back points that exportWayBack later writes. The meridian and
 * zone-prefix actions hold checkable state that meridian(), setMeridian(), zonePrefix() and
 * setZonePrefix() read and write.
 */
#include "main_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>
#include <variant>
#include <vector>

#include "formats/gdal_points.h"
#include "formats/gdal_sheet.h"
#include "io/atomic_writer.h"
#include "io/legacy_chinese.h"
#include "io/list_file.h"
#include "io/point_file_text.h"
#include "io/text_decoding.h"
#include "ui/common/box_text.h"
#include "ui/common/dialogs.h"
#include "ui/common/progress.h"
#include "ui/help/help_host.h"
#include "ui/main/gpx_opening.h"
#include "ui/main/text_holder.h"

namespace wayfrel {
namespace {

// The dialog hands back the chosen filter's text, and openPointListAt compares it with this string
// for equality, so the entry inside kListFilter must stay exactly this text.
const QString kCassFilter = QStringLiteral("CASS坐标文件 (*.dat)");
const QString kListFilter = QStringLiteral("点列表 (*.txt *.csv *.dat);;") + kCassFilter +
                            QStringLiteral(";;电子表格 (*.xlsx *.ods *.csv);;所有文件 (*)");
// savePointList writes GBK only when the chosen filter equals kSaveGbk exactly; any other answer,
// including the UTF-8 entry or an empty filter, writes the UTF-8 text.
const QString kSaveUtf8 = QStringLiteral("点列表，UTF-8 (*.txt *.csv *.dat)");
const QString kSaveGbk = QStringLiteral("点列表，GBK，供旧版CAD程序 (*.txt *.csv *.dat)");

// Adds an action to the menu and names it so it can be found by object name; the default empty key
// sequence leaves the action without a shortcut.
QAction* AddAction(QMenu* menu, const char* name, const QString& text,
                   const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

// The bytes of the list in the legacy Chinese code page. GB18030 writes every
// GBK character exactly as GBK does and loses none of the others.
QByteArray LegacyBytes(const QString& text) {
    return EncodeGb18030(text);
}

}  // namespace

// %1 is the version fixed at build time and %2 the Qt version reported by qVersion() at run time.
QString AboutText() {
    return QStringLiteral(
               "Wayfrel %1\n"
               // Broken where a surveyor would pause: the message box wraps a
               // long line at its own width and left "成。" alone.
               "北京54、西安80、CGCS2000高斯平面坐标\n"
               "与WGS-84坐标的转换，GPX文件的生成。\n"
               "\n"
               "使用的程序库及其许可证：\n"
               "Qt %2 — GNU LGPL 第3版（LGPLv3）\n"
               "GeographicLib — MIT 许可证\n"
               "Eigen — Mozilla 公共许可证 2.0（MPL2）")
        .arg(QStringLiteral(WAYFREL_VERSION), QString::fromLatin1(qVersion()));
}

// wrapContent must run before buildMenus, because it creates bar_, which buildMenus fills with
// menus.
MainMenu::MainMenu(QWidget* window, const MainWindowControls& controls,
                   std::function<ConversionSettings()> settings)
    : QObject(window), controls_(controls), settings_(std::move(settings)), window_(window) {
    wrapContent(window);
    buildMenus();
}

void MainMenu::wrapContent(QWidget* window) {
    // The tab order as laid out, to be set again once the controls have moved.
    std::vector<QWidget*> chain;
    // Walks the focus chain until it comes back round to the window, recording the order before
    // reparenting can change it.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        chain.push_back(w);
    }

    // The content takes the window's present size so that controls placed by absolute geometry
    // keep their positions; the fixed size keeps it from growing or shrinking.
    const QSize layoutSize = window->size();
    content_ = new QWidget(window);
    content_->setObjectName(QStringLiteral("content"));
    content_->setFixedSize(layoutSize);
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Skips children that are not widgets, the new content itself, and top-level windows such
        // as dialogs parented to the window.
        if (widget == nullptr || widget == content_ || widget->isWindow()) {
            continue;
        }
        // Visibility and geometry are read before setParent, which makes the widget invisible, and
        // both are restored after it.
        const bool hidden = widget->isHidden();
        const QRect geometry = widget->geometry();
        widget->setParent(content_);
        widget->setGeometry(geometry);
        widget->setHidden(hidden);
    }
    // The recorded order is rebuilt pairwise; a pair is linked only when both widgets still belong
    // to this window, so widgets of other top-level windows are left out.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        if (chain[i - 1]->window() == window && chain[i]->window() == window) {
            QWidget::setTabOrder(chain[i - 1], chain[i]);
        }
    }

    // Set as the layout's menu bar, the bar is placed above the content instead of being laid out
    // as an ordinary row.
    bar_ = new QMenuBar(window);
    bar_->setObjectName(QStringLiteral("menuBar"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(bar_);
    layout->addWidget(content_);
    // The window is exactly the bar over the layout, and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MainMenu::buildMenus() {
    QMenu* file = bar_->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("menuFile"));
    connect(AddAction(file, "actionOpenList", QStringLiteral("打开点列表(&O)…"),
                      QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &MainMenu::openPointList);
    connect(AddAction(file, "actionSaveList", QStringLiteral("保存点列表(&L)…")),
            &QAction::triggered, this, &MainMenu::savePointList);
    file->addSeparator();
    connect(AddAction(file, "actionOpenGpx", QStringLiteral("打开GPX文件(&G)…")),
            &QAction::triggered, this, &MainMenu::openGpxFile);
    // Save GPX and quit click the window's own buttons, so these entries run exactly what those
    // buttons already do.
    connect(AddAction(file, "actionSaveGpx", QStringLiteral("保存GPX文件(&S)…"),
                      QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, controls_.saveButton(), &QAbstractButton::click);
    connect(AddAction(file, "actionExportWayBack", QStringLiteral("导出换算回的平面坐标(&B)…")),
            &QAction::triggered, this, &MainMenu::exportWayBack);
    file->addSeparator();
    connect(AddAction(file, "actionQuit", QStringLiteral("退出(&X)")), &QAction::triggered,
            controls_.endButton(), &QAbstractButton::click);

    QMenu* tools = bar_->addMenu(QStringLiteral("工具(&T)"));
    tools->setObjectName(QStringLiteral("menuTools"));
    connect(AddAction(tools, "actionCalculator", QStringLiteral("计算程序(&C)")),
            &QAction::triggered, controls_.calculatorButton(), &QAbstractButton::click);
    // The window's signal (MainWindow::commonPointsRequested), by name: the
    // menu knows the window only as a widget.
    connect(AddAction(tools, "actionCommonPoints", QStringLiteral("多点求转换参数(&D)…")),
            &QAction::triggered, this,
            [this] { QMetaObject::invokeMethod(window_, "commonPointsRequested"); });
    connect(AddAction(tools, "actionTransform", QStringLiteral("坐标转换(&Z)…")),
            &QAction::triggered, this,
            [this] { QMetaObject::invokeMethod(window_, "transformRequested"); });
    QMenu* meridian = tools->addMenu(QStringLiteral("中央子午线(&M)"));
    meridian->setObjectName(QStringLiteral("menuMeridian"));
    // In an exclusive group, checking one meridian action unchecks the other two; the Lo entry
    // starts checked.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    meridianLo_ = AddAction(meridian, "actionMeridianLo", QStringLiteral("取Lo框的值(&L)"));
    meridianZone3_ = AddAction(meridian, "actionMeridianZone3", QStringLiteral("自动：3°带(&3)"));
    meridianZone6_ = AddAction(meridian, "actionMeridianZone6", QStringLiteral("自动：6°带(&6)"));
    for (QAction* action : {meridianLo_, meridianZone3_, meridianZone6_}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    meridianLo_->setChecked(true);
    // The zone prefix is a separate toggle outside the group, starting unchecked.
    zonePrefix_ = AddAction(tools, "actionZonePrefix", QStringLiteral("坐标加带号(&P)"));
    zonePrefix_->setCheckable(true);

    QMenu* help = bar_->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("menuHelp"));
    connect(AddAction(help, "actionHelp", QStringLiteral("使用说明(&U)"), QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, &MainMenu::showHelp);
    connect(AddAction(help, "actionAbout", QStringLiteral("关于 Wayfrel(&A)")), &QAction::triggered,
            this, &MainMenu::showAbout);
}

// kLo is also the result when neither zone action is checked.
MeridianChoice MainMenu::meridian() const {
    if (meridianZone3_->isChecked()) {
        return MeridianChoice::kZone3;
    }
    if (meridianZone6_->isChecked()) {
        return MeridianChoice::kZone6;
    }
    return MeridianChoice::kLo;
}

// One setChecked is enough: the exclusive group unchecks the other two actions.
void MainMenu::setMeridian(MeridianChoice choice) {
    switch (choice) {
        case MeridianChoice::kZone3:
            meridianZone3_->setChecked(true);
            break;
        case MeridianChoice::kZone6:
            meridianZone6_->setChecked(true);
            break;
        case MeridianChoice::kLo:
            meridianLo_->setChecked(true);
            break;
    }
}

bool MainMenu::zonePrefix() const {
    return zonePrefix_->isChecked();
}

void MainMenu::setZonePrefix(bool on) {
    zonePrefix_->setChecked(on);
}

void MainMenu::openPointList() {
    QString filter;
    const QString path = CurrentDialogs().askOpenFileNameAndFilter(
        window_, QStringLiteral("打开点列表"), kListFilter, &filter);
    // An empty path means the dialog was cancelled, and nothing changes.
    if (!path.isEmpty()) {
        openPointListAt(path, filter);
    }
}

void MainMenu::openPointListAt(const QString& path, const QString& filter) {
    QString error;
    // WGS-84 mode follows the window's datum at the moment of reading, and CASS rows are read only
    // when the filter is the CASS entry; a failed read shows the error and leaves the list box
    // untouched.
    const std::optional<QString> text = ReadPointFileForBox(
        path, settings_().datum == Datum::kWgs84, filter == kCassFilter, false, &error);
    if (!text) {
        CurrentDialogs().showMessage(window_, window_->windowTitle(), error);
        return;
    }
    ReplaceKeepingUndo(*controls_.pointListEdit(), *text);
}

void MainMenu::savePointList() {
    QString filter;
    QString path = CurrentDialogs().askSaveFileNameAndFilter(
        window_, QStringLiteral("保存点列表"), kSaveUtf8 + QStringLiteral(";;") + kSaveGbk,
        &filter);
    if (path.isEmpty()) {
        return;
    }
    // As the other saves: a name without an extension gets the list's ".txt",
    // so that the open dialog's filter shows the file again.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".txt");
    }
    // The box's text with CR LF line ends; for the GBK filter these bytes are decoded as UTF-8
    // into a QString and encoded again in the legacy code page.
    std::string bytes = BoxTextCrLf(*controls_.pointListEdit());
    if (filter == kSaveGbk) {
        const QByteArray legacy = LegacyBytes(QString::fromStdString(bytes));
        bytes.assign(legacy.constData(), static_cast<std::size_t>(legacy.size()));
    }
    QString error;
    // A failed write shows the path, with native separators, and the writer's error.
    if (!WriteFileAtomically(path, bytes, &error)) {
        CurrentDialogs().showMessage(
            window_, window_->windowTitle(),
            QStringLiteral("无法保存文件“%1”：%2").arg(QDir::toNativeSeparators(path), error));
    }
}

void MainMenu::openGpxFile() {
    const QString path = CurrentDialogs().askOpenFileName(
        window_, QStringLiteral("打开GPX文件"),
        QStringLiteral("GPX文件 (*.gpx);;WGS-84点表格 (*.xlsx *.ods *.csv);;"
                       "GIS点图层 (*.shp *.gpkg *.geojson);;所有文件 (*)"));
    if (path.isEmpty()) {
        return;
    }
    // The reader is chosen from the path in the file system's encoding: sheets and GIS point
    // layers go to openWgsPointsAt, everything else, including files chosen under 所有文件, is read as
    // GPX.
    const std::string native = QFile::encodeName(path).toStdString();
    if (IsSheetFile(native) || IsGisPointFile(native)) {
        openWgsPointsAt(path);
    } else {
        openGpxFileAt(path);
    }
}

void MainMenu::openNamedFile(const QString& path) {
    // Unlike the open dialog, a sheet named here is read as a point list, not as WGS-84 points;
    // the list is read with an empty filter, so never as CASS rows.
    if (QFileInfo(path).suffix().compare(QStringLiteral("gpx"), Qt::CaseInsensitive) == 0) {
        openGpxFileAt(path);
    } else if (IsGisPointFile(QFile::encodeName(path).toStdString())) {
        openWgsPointsAt(path);
    } else {
        openPointListAt(path);
    }
}

void MainMenu::openGpxFileAt(const QString& path) {
    QFile file(path);
    // A file that cannot be opened is reported with its path and the system's reason, before any
    // progress bar appears.
    if (!file.open(QIODevice::ReadOnly)) {
        CurrentDialogs().showMessage(window_, window_->windowTitle(),
                                     QStringLiteral("无法读取文件“%1”：%2")
                                         .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // A large file is read piece by piece under a bar with 取消.
    WorkProgress progress(window_,
                          QStringLiteral("正在读取GPX文件“%1”…").arg(QFileInfo(path).fileName()));
    const GpxOpening opening =
        OpenGpxFileForList(file, QFileInfo(path).fileName(), settings_(),
                           [&](qint64 done, qint64 total) { return progress.Step(done, total); });
    progress.Finish();
    if (opening.cancelled) {
        return;
    }
    showOpening(opening);
}

void MainMenu::showOpening(const GpxOpening& opening) {
    // An error is shown alone and leaves the boxes and the stored way back as they were.
    if (!opening.error.isEmpty()) {
        CurrentDialogs().showMessage(window_, window_->windowTitle(), opening.error);
        return;
    }
    ReplaceKeepingUndo(*controls_.pointListEdit(), opening.listText);
    // The report replaces the document: a save must not find an older one.
    controls_.outputEdit()->setPlainText(opening.report);
    controls_.documentHolder()->setUtf8(std::string());
    // Replaces the earlier way back, so exporting always uses the most recent successful opening.
    wayBack_ = opening.wayBack;
}

void MainMenu::showHelp() {
    HelpHost::Show(help::Section::kMainWindow);
}

void MainMenu::showAbout() {
    CurrentDialogs().showMessage(window_, QStringLiteral("关于 Wayfrel"), AboutText());
}

}  // namespace wayfrel
