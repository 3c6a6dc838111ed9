#include "main_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextBlock>
#include <QUrl>
#include <cstring>
#include <exception>
#include <variant>

#include "formats/modern_gpx.h"
#include "io/gpx_save.h"
#include "io/list_file.h"
#include "io/settings_store.h"
#include "run/conversion_settings.h"
#include "run/generate_gpx.h"
#include "run/height_kind.h"
#include "run/run_defaults.h"
#include "run/run_description.h"
#include "run/transformation_run.h"
#include "text/number_field.h"
#include "text/system_spelling.h"
#include "ui/common/box_text.h"
#include "ui/common/dialogs.h"
#include "ui/common/field_fit.h"
#include "ui/common/keyboard.h"
#include "ui/common/screen_fit.h"
#include "ui/main/artwork.h"
#include "ui/main/datum_parameters.h"
#include "ui/main/gpx_opening.h"
#include "ui/main/list_heading.h"
#include "ui/main/main_menu.h"
#include "ui/main/output_box.h"
#include "ui/main/seven_parameter_indicator.h"
#include "ui/main/start_texts.h"
#include "ui/main/transformation_indicator.h"
#include "ui/main/window_memory.h"
#include "ui/transform/system_choice.h"
#include "ui_main_window.h"

namespace wayfrel {
namespace {

const QString kMessageTitle = QStringLiteral("Wayfrel");
const QString kHeaderXY = QStringLiteral("编号      X        Y");
const QString kHeaderBL = QStringLiteral("编号      B        L");

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The first local .txt or .csv file among the dragged URLs, or an empty text.
QString ListFileIn(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) {
        return {};
    }
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QString path = url.toLocalFile();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == u"txt" || suffix == u"csv") {
            return path;
        }
    }
    return {};
}

}  // namespace

namespace {

// The layout set up on `window`, before anything reaches its controls.
std::unique_ptr<Ui::MainWindow> LaidOut(QWidget* window) {
    auto ui = std::make_unique<Ui::MainWindow>();
    ui->setupUi(window);
    return ui;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), ui(LaidOut(this)), controls_(*ui) {
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    KeepOnScreen(*this);
    setWindowIcon(SurveyIcon());
    // One font for the whole window, with Chinese glyphs and narrow digits
    // where available; controls inherit it.
    QFont windowFont = font();
    windowFont.setFamilies({QStringLiteral("WenQuanYi Micro Hei"),
                            QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei"),
                            windowFont.family()});
    setFont(windowFont);

    // The parameter labels take the system's highlight colour, whatever the theme.
    for (QLabel* label : {controls_.loLabel(), controls_.dxNote(), controls_.dyNote(),
                          controls_.dzNote(), controls_.hLabel()}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
        label->setPalette(palette);
    }

    // The option buttons paint their Button role; the layout's cyan is on
    // Window, so that is the role they paint. The 41-px parameter boxes show
    // any number whole, at the window's font while it fits.
    for (QRadioButton* option : {controls_.bj54Option(), controls_.xa80Option(),
                                 controls_.wgs84Option(), controls_.cgcs2000Option()}) {
        option->setBackgroundRole(QPalette::Window);
        MarkFocusClearly(*option);
        FitCaption(*option);
    }
    for (QLineEdit* parameter : {controls_.loEdit(), controls_.dxEdit(), controls_.dyEdit(),
                                 controls_.dzEdit(), controls_.hEdit()}) {
        ShrinkFontWhenNeeded(*parameter);
        // Greyed plainly while a saved system or a transformation is in
        // force: they then show its values, which cannot be edited here.
        QPalette palette = parameter->palette();
        palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Window));
        palette.setColor(QPalette::Disabled, QPalette::Text,
                         palette.color(QPalette::Disabled, QPalette::WindowText));
        parameter->setPalette(palette);
    }
    PressButtonsOnEnter(*this);
    // Free space under the H box (the preview link stands right of it).
    heightKind_ = new QLabel(controls_.hEdit()->parentWidget());
    heightKind_->setObjectName(QStringLiteral("heightKindLabel"));
    heightKind_->setGeometry(
        controls_.hLabel()->x(), controls_.hEdit()->geometry().bottom() + 3,
        heightKind_->fontMetrics().horizontalAdvance(QStringLiteral("正常高")) + 4, 18);
    controls_.pointListEdit()->setToolTip(
        QStringLiteral("输入平面坐标（54、80或2000）时，Y值可以带带号（如37437330），也可以不带"));

    // Tab stops nine digits apart: a pasted spreadsheet row (name, seven-digit
    // x, y) stays on one line of the list box.
    for (QPlainTextEdit* box : {controls_.pointListEdit(), controls_.outputEdit()}) {
        box->setTabStopDistance(box->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
    }
    // The heading's words over the list's columns.
    new ListHeading(*controls_.listHeading(), *controls_.pointListEdit());
    controls_.pointListEdit()->setPlainText(FromUtf8(SampleListText()));
    controls_.outputEdit()->setPlainText(FromUtf8(StartHelpText()));
    const ConversionSettings defaults = DefaultConversionSettings();
    controls_.loEdit()->setText(FromUtf8(defaults.lo));
    controls_.dxEdit()->setText(FromUtf8(defaults.typedShift().dx));
    controls_.dyEdit()->setText(FromUtf8(defaults.typedShift().dy));
    controls_.dzEdit()->setText(FromUtf8(defaults.typedShift().dz));
    controls_.hEdit()->setText(FromUtf8(defaults.h));

    // The menu bar over the layout; each plane datum's own shift behind the
    // boxes; seven parameters in force shown over the output box; the
    // settings as the last session left them.
    menu_ = new MainMenu(this, controls_, [this] { return settings(); });
    std::array<QAbstractButton*, kPlaneDatums.size()> planeOptions{};
    for (std::size_t i = 0; i < kPlaneDatums.size(); ++i) {
        planeOptions[i] = controls_.datumOption(kPlaneDatums[i]);
    }
    datums_ = new DatumParameters(
        this, {planeOptions, controls_.wgs84Option(), controls_.loEdit(), controls_.dxEdit(),
               controls_.dyEdit(), controls_.dzEdit(), controls_.hEdit()});
    sevenParameters_ = new SevenParameterIndicator(
        controls_.outputEdit(), {controls_.dxEdit(), controls_.dyEdit(), controls_.dzEdit()},
        {controls_.bj54Option(), controls_.xa80Option(), controls_.wgs84Option(),
         controls_.cgcs2000Option()},
        [this] { return datums_->selectedDatum(); });
    datums_->setThreeBehindSeven(
        [this](Datum datum) { return sevenParameters_->threeBehind(datum); });
    // The choice of coordinate system beside the menus: the built-in systems
    // (the options and Lo below) or a saved one.
    systemChoice_ = new SystemChoice(
        menu_->bar(),
        {QStringLiteral("坐标系(&Y)"),
         QStringLiteral("按选项和Lo"),
         QStringLiteral("内置坐标系：下方“选择坐标系”的选项和Lo（54、80、2000的高斯-克吕格"
                        "平面坐标，或WGS-84经纬度），参数dx、dy、dz"),
         {},
         QStringLiteral("systemCombo"),
         QStringLiteral("systemEditButton")});
    systemChoice_->setObjectName(QStringLiteral("systemChoice"));
    // Beside the menus, reached as they are (Alt+Y, or the mouse): Tab keeps
    // to the layout's order.
    systemChoice_->combo()->setFocusPolicy(Qt::ClickFocus);
    systemChoice_->editButton()->setFocusPolicy(Qt::ClickFocus);
    menu_->bar()->setCornerWidget(systemChoice_, Qt::TopRightCorner);
    connect(systemChoice_, &SystemChoice::changed, this, [this] {
        generated_ = false;
        if (systemChoice_->system()) {
            transformation_->remove();  // one thing in force at a time
        }
        showSystemChoice();
    });
    transformation_ = new TransformationIndicator(controls_.outputEdit());
    connect(transformation_, &TransformationIndicator::changed, this, [this] {
        generated_ = false;
        showSystemChoice();
    });
    QString dropped;
    showSettings(LoadConversionSettings(&dropped));
    if (!dropped.isEmpty()) {
        // What the last session had in force and this one cannot: said where
        // the first run's output will stand, without a dialog at start.
        controls_.outputEdit()->setPlainText(dropped + QStringLiteral("\n\n") +
                                             controls_.outputEdit()->toPlainText());
    }
    new WindowMemory(this, [this] { return settings(); });

    for (QAbstractButton* option : {controls_.bj54Option(), controls_.xa80Option(),
                                    controls_.wgs84Option(), controls_.cgcs2000Option()}) {
        option->installEventFilter(this);
        // Tabbing enters the group at the selected button only (Qt moves this
        // tab stop to whichever button takes the focus later on).
        if (!option->isChecked()) {
            option->setFocusPolicy(
                static_cast<Qt::FocusPolicy>(option->focusPolicy() & ~Qt::TabFocus));
        }
    }
    controls_.pointListEdit()->viewport()->installEventFilter(this);
    controls_.pointListEdit()->viewport()->setAcceptDrops(true);

    connect(controls_.generateButton(), &QPushButton::clicked, this, &MainWindow::runConversion);
    connect(controls_.saveButton(), &QPushButton::clicked, this, &MainWindow::saveGpx);
    // Return in a parameter field runs the conversion, as in the calculator.
    for (QLineEdit* field : {controls_.loEdit(), controls_.hEdit(), controls_.dxEdit(),
                             controls_.dyEdit(), controls_.dzEdit()}) {
        PressOnReturn(*field, *controls_.generateButton());
    }
    // The document that can be saved is the one the last successful run made
    // from the list and the parameters now shown: any change makes it stale.
    const auto stale = [this] { generated_ = false; };
    connect(controls_.pointListEdit(), &QPlainTextEdit::textChanged, this, stale);
    for (QLineEdit* field : {controls_.loEdit(), controls_.dxEdit(), controls_.dyEdit(),
                             controls_.dzEdit(), controls_.hEdit()}) {
        connect(field, &QLineEdit::textChanged, this, stale);
    }
    for (QRadioButton* option : {controls_.bj54Option(), controls_.xa80Option(),
                                 controls_.wgs84Option(), controls_.cgcs2000Option()}) {
        connect(option, &QRadioButton::toggled, this, stale);
    }
    connect(controls_.endButton(), &QPushButton::clicked, this, &MainWindow::endRequested);
    connect(controls_.calculatorButton(), &QPushButton::clicked, this,
            &MainWindow::calculatorRequested);

    setUpPreviewOffer();
    controls_.generateButton()->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::applyShift(const Shift& shift) {
    // A shift is solved for a built-in datum: those systems come back, in
    // place of a saved system or a transformation in force.
    systemChoice_->setSystem(std::nullopt);
    transformation_->remove();
    // Selecting the datum first brings its own boxes (datum_parameters.h).
    controls_.datumOption(shift.datum)->setChecked(true);
    showListHeading();
    sevenParameters_->apply(shift);
}

void MainWindow::applySystem(const CoordinateSystem& system) {
    systemChoice_->setSystem(system);
}

bool MainWindow::applyTransformation(const Transformation& transformation) {
    if (!RunsFromGps(transformation)) {
        CurrentDialogs().showMessage(
            this, kMessageTitle,
            QStringLiteral("主窗口只能使用从WGS-84（GPS）到平面或本地坐标的转换；"
                           "这个转换请用“保存为转换”保存，在“坐标转换”窗口或 wayfrel transform "
                           "--via 中使用"));
        return false;
    }
    systemChoice_->setSystem(std::nullopt);
    transformation_->apply(transformation);
    return true;
}

void MainWindow::showSystemChoice() {
    const std::optional<CoordinateSystem> saved = systemChoice_->system();
    const std::optional<Transformation>& transformation = transformation_->inForce();
    const bool builtIn = !saved && !transformation;
    for (QWidget* control : std::initializer_list<QWidget*>{
             controls_.bj54Option(), controls_.xa80Option(), controls_.wgs84Option(),
             controls_.cgcs2000Option(), controls_.loEdit(), controls_.dxEdit(), controls_.dyEdit(),
             controls_.dzEdit()}) {
        control->setEnabled(builtIn);
    }
    // The choice says what is in force: a transformation stands in it,
    // greyed, until 取消转换.
    systemChoice_->showInForce(
        transformation
            ? QStringLiteral("转换：") +
                  QString::fromStdString(transformation->name.empty()
                                             ? PrintSystemSpelling(transformation->target)
                                             : transformation->name)
            : QString());
    if (builtIn) {
        showTypedValues();
    } else if (transformation) {
        showValuesInForce(transformation->target,
                          transformation->direct.value_or(transformation->target.toWgs84));
    } else {
        showValuesInForce(*saved, saved->toWgs84);
    }
    showListHeading();
}

namespace {

QString Metres(double value) {
    QString text = QString::number(value, 'f', 3);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) {
        text.chop(1);
    }
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

}  // namespace

void MainWindow::showValuesInForce(const CoordinateSystem& system, const SevenParameters& shift) {
    QLineEdit* const boxes[] = {controls_.loEdit(), controls_.dxEdit(), controls_.dyEdit(),
                                controls_.dzEdit()};
    if (!typedAside_) {
        typedAside_.emplace();
        for (int i = 0; i < 4; ++i) {
            (*typedAside_)[static_cast<std::size_t>(i)] = boxes[i]->text();
        }
    }
    const QString shown[] = {
        system.projection ? MeridianText(system.projection->centralMeridian) : QStringLiteral("—"),
        Metres(shift.dx), Metres(shift.dy), Metres(shift.dz)};
    for (int i = 0; i < 4; ++i) {
        boxes[i]->setText(shown[i]);
        boxes[i]->setToolTip(QStringLiteral("所选坐标系（或生效的转换）的值，此处不可修改"));
    }
}

void MainWindow::showTypedValues() {
    if (!typedAside_) {
        return;
    }
    QLineEdit* const boxes[] = {controls_.loEdit(), controls_.dxEdit(), controls_.dyEdit(),
                                controls_.dzEdit()};
    for (int i = 0; i < 4; ++i) {
        boxes[i]->setText((*typedAside_)[static_cast<std::size_t>(i)]);
        boxes[i]->setToolTip(QString());
    }
    typedAside_.reset();
}

QString MainWindow::typedText(int box) const {
    if (typedAside_) {
        return (*typedAside_)[static_cast<std::size_t>(box)];
    }
    const QLineEdit* const boxes[] = {controls_.loEdit(), controls_.dxEdit(), controls_.dyEdit(),
                                      controls_.dzEdit()};
    return boxes[box]->text();
}

void MainWindow::showListHeading() {
    const std::optional<CoordinateSystem> saved = systemChoice_->system();
    const bool degrees = transformation_->inForce() ? false
                         : saved                    ? saved->IsGeographic()
                                                    : controls_.wgs84Option()->isChecked();
    controls_.listHeading()->setText(degrees ? kHeaderBL : kHeaderXY);
    ConversionSettings inForce;
    inForce.system = saved;
    inForce.transformation = transformation_->inForce();
    const HeightKind kind = PlaneHeightKind(inForce);
    heightKind_->setText(QString::fromUtf8(HeightKindName(kind).data()));
    heightKind_->setToolTip(
        kind == HeightKind::kNormal
            ? QStringLiteral("H和点列表中的高程为正常高（1985国家高程基准，所选坐标系或转换带高程"
                             "异常模型或高程拟合）")
            : QStringLiteral("H和点列表中的高程为大地高（所选坐标系椭球上的高，GPS所测）"));
}

ConversionSettings MainWindow::settings() const {
    ConversionSettings rest;
    rest.meridian = menu_->meridian();
    rest.zonePrefix = menu_->zonePrefix();
    rest.solvedShift = sevenParameters_->solvedShift();
    rest.system = systemChoice_->system();
    rest.transformation = transformation_->inForce();
    ConversionSettings settings = datums_->current(rest);
    if (typedAside_) {
        // The boxes show the values in force; the typed ones wait behind them.
        settings.lo = typedText(0).toStdString();
        if (!sevenParameters_->threeBehind(datums_->boxesDatum())) {
            settings.typedShiftOf(datums_->boxesDatum()) = {
                typedText(1).toStdString(), typedText(2).toStdString(), typedText(3).toStdString()};
        }
    }
    if (settings.solvedShiftInForce()) {
        // The translations as the boxes show them, edited or not.
        double* const translation[] = {&settings.solvedShift->parameters.dx,
                                       &settings.solvedShift->parameters.dy,
                                       &settings.solvedShift->parameters.dz};
        for (int i = 0; i < 3; ++i) {
            if (const std::optional<double> value =
                    ReadNumberField(typedText(i + 1).toStdString())) {
                *translation[i] = *value;
            }
        }
    }
    return settings;
}

void MainWindow::showSettings(const ConversionSettings& settings) {
    typedAside_.reset();  // the boxes take the settings' own texts
    datums_->restore(settings);
    menu_->setMeridian(settings.meridian);
    menu_->setZonePrefix(settings.zonePrefix);
    if (settings.solvedShift) {
        sevenParameters_->restore(*settings.solvedShift,
                                  settings.typedShiftOf(settings.solvedShift->datum));
    }
    systemChoice_->setSystem(settings.system);
    if (settings.transformation) {
        transformation_->apply(*settings.transformation);
    } else {
        transformation_->remove();
    }
    showSystemChoice();
}

void MainWindow::centreOnScreen() {
    const QScreen* target = screen();
    if (target == nullptr) {
        return;
    }
    QRect frame = frameGeometry();
    frame.moveCenter(target->availableGeometry().center());
    move(frame.topLeft());
}

void MainWindow::showEvent(QShowEvent* event) {
    // Centred once, when the window first opens and its frame is known.
    if (!placed_) {
        placed_ = true;
        centreOnScreen();
    }
    QWidget::showEvent(event);
}

void MainWindow::paintEvent(QPaintEvent*) {
    // Drawn from the layout's top-left corner below the menu bar, never
    // fitted: the window shows a cut-out.
    QPainter painter(this);
    painter.drawImage(menu_->content()->pos(), SurveyBackground());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == controls_.bj54Option() || watched == controls_.xa80Option() ||
            watched == controls_.cgcs2000Option()) {
            controls_.listHeading()->setText(kHeaderXY);
        } else if (watched == controls_.wgs84Option()) {
            controls_.listHeading()->setText(kHeaderBL);
        }
    } else if (watched == controls_.pointListEdit()->viewport()) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (!ListFileIn(drag->mimeData()).isEmpty()) {
                    drag->acceptProposedAction();
                    return true;
                }
                break;
            }
            case QEvent::Drop:
                return dropListFile(event);
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool MainWindow::dropListFile(QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = ListFileIn(drop->mimeData());
    if (path.isEmpty()) {
        return false;
    }
    drop->acceptProposedAction();
    QString error;
    if (const std::optional<QString> text = ReadListFile(path, &error)) {
        ReplaceKeepingUndo(*controls_.pointListEdit(), *text);
    } else {
        CurrentDialogs().showMessage(this, kMessageTitle, error);
    }
    return true;
}

void MainWindow::runConversion() {
    generated_ = false;  // until this run succeeds
    const ConversionSettings now = settings();
    if (now.transformation) {
        runThroughTransformation(now);
        return;
    }
    GenerateGpxInput input = GenerateGpxInputFor(BoxTextCrLf(*controls_.pointListEdit()), now);
    if (now.solvedShiftInForce()) {
        // A translation box that holds no number stops the run, which names it.
        const std::pair<std::string*, const QLineEdit*> typed[] = {{&input.dx, controls_.dxEdit()},
                                                                   {&input.dy, controls_.dyEdit()},
                                                                   {&input.dz, controls_.dzEdit()}};
        for (const auto& [text, box] : typed) {
            if (!ReadNumberField(box->text().toStdString())) {
                *text = box->text().toStdString();
            }
        }
    }

    GenerateGpxResult result;
    try {
        result = GenerateGpx(input);
    } catch (const std::exception& error) {
        // Nothing is placed: the output controls keep the previous document.
        CurrentDialogs().showMessage(this, kMessageTitle, QString::fromUtf8(error.what()));
        return;
    }

    if (auto* output = std::get_if<GenerateGpxOutput>(&result)) {
        // A list that is already clean comes back unchanged; keeping the box
        // as it is saves rebuilding a long list's lines.
        if (output->cleanedList != input.listText) {
            ReplaceTextUndoably(*controls_.pointListEdit(), FromUtf8(output->cleanedList));
        }
        OutputBoxTexts shown =
            SplitForOutputBox(std::move(output->document), output->points.size());
        controls_.outputEdit()->setPlainText(FromUtf8(shown.box));
        controls_.documentHolder()->setUtf8(std::move(shown.holder));
        generated_ = true;
        lastRunDescription_ = RunDescription(input);
        // H was read by the run, so it is a number here.
        lastRunHeight_ = ReadNumberField(input.h).value_or(0.0);
        keepRun(std::move(*output));
        return;
    }

    const auto& stop = std::get<GenerateGpxStop>(result);
    if (stop.listSoFar != input.listText) {
        ReplaceTextUndoably(*controls_.pointListEdit(), FromUtf8(stop.listSoFar));
    }
    if (stop.shownLine > 0) {
        // Show the offending line selected while the message is read.
        const QTextBlock block = controls_.pointListEdit()->document()->findBlockByNumber(
            static_cast<int>(stop.shownLine - 1));
        if (block.isValid()) {
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            controls_.pointListEdit()->setTextCursor(cursor);
            controls_.pointListEdit()->setFocus();
        }
    }
    CurrentDialogs().showMessage(this, kMessageTitle, FromUtf8(stop.message));
    if (stop.cause == StopCause::ParameterNotNumber) {
        // As the calculator does: the field to correct, its text selected.
        const std::pair<const char*, QLineEdit*> fields[] = {
            {"Lo", controls_.loEdit()}, {"dx", controls_.dxEdit()}, {"dy", controls_.dyEdit()},
            {"dz", controls_.dzEdit()}, {"H", controls_.hEdit()},
        };
        for (const auto& [name, field] : fields) {
            if (stop.parameter == name) {
                field->setFocus();
                field->selectAll();
            }
        }
    }
}

void MainWindow::runThroughTransformation(const ConversionSettings& now) {
    const std::optional<double> height = ReadNumberField(now.h);
    if (!height) {
        CurrentDialogs().showMessage(
            this, kMessageTitle,
            QStringLiteral("参数H不是数字：“%1”").arg(QString::fromStdString(now.h)));
        controls_.hEdit()->setFocus();
        controls_.hEdit()->selectAll();
        return;
    }
    auto result =
        GenerateGpxThrough(BoxTextCrLf(*controls_.pointListEdit()), *now.transformation, *height);
    if (const auto* message = std::get_if<std::string>(&result)) {
        CurrentDialogs().showMessage(this, kMessageTitle, FromUtf8(*message));
        return;
    }
    GpsRunThrough& run = std::get<GpsRunThrough>(result);
    OutputBoxTexts shown =
        SplitForOutputBox(std::move(run.output.document), run.output.points.size());
    controls_.outputEdit()->setPlainText(FromUtf8(shown.box));
    controls_.documentHolder()->setUtf8(std::move(shown.holder));
    generated_ = true;
    lastRunDescription_ = TransformationSummary(*now.transformation).toStdString();
    lastRunHeight_ = *height;
    if (!run.warnings.empty()) {
        QStringList warnings;
        for (const std::string& warning : run.warnings) {
            warnings << FromUtf8(warning);
        }
        CurrentDialogs().showMessage(this, kMessageTitle, warnings.join(u'\n'));
    }
    keepRun(std::move(run.output));
}

void MainWindow::openNamedFile(const QString& path) {
    menu_->openNamedFile(path);
}

void MainWindow::saveGpx() {
    // Before a run the output box holds the start text, which is no GPX.
    if (!generated_) {
        CurrentDialogs().showMessage(this, kMessageTitle, QStringLiteral("请先生成GPX文件"));
        return;
    }
    // The legacy document first (receivers' desktop programs have read it for
    // years), the present-day GPX 1.1 as the second entry.
    const QString legacy = QStringLiteral("转换数据 (*.gpx)");
    const QString modern =
        QStringLiteral("转换数据，GPX 1.1新格式：实际范围、写入时间、高程、坐标系 (*.gpx)");
    QString chosen;
    QString path = CurrentDialogs().askSaveFileNameAndFilter(
        this, QStringLiteral("另存转换数据文件"), legacy + QStringLiteral(";;") + modern, &chosen,
        lastSaveFolder_);
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".gpx");
    }
    std::string fromOutputBox;
    const std::string* text = &controls_.documentHolder()->utf8();
    if (chosen == modern && lastRun_) {
        const std::string creator = "Wayfrel " WAYFREL_VERSION;
        const std::string time =
            QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
        fromOutputBox =
            ModernGpxDocument(*lastRun_, {creator, time, lastRunDescription_, lastRunHeight_});
        text = &fromOutputBox;
    } else if (text->empty()) {
        fromOutputBox = BoxTextCrLf(*controls_.outputEdit());
        text = &fromOutputBox;
    }
    QString error;
    if (!SaveGpxFile(path, *text, &error)) {
        CurrentDialogs().showMessage(
            this, kMessageTitle,
            QStringLiteral("无法保存文件“%1”：%2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    lastSaveFolder_ = QFileInfo(path).absolutePath();
}

}  // namespace wayfrel
