#include "main_window.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QTextBlock>
#include <QUrl>
#include <cstring>
#include <exception>
#include <variant>

#include "gpx/generate_gpx.h"
#include "gpx/run_defaults.h"
#include "io/gpx_save.h"
#include "io/list_file.h"
#include "ui/common/dialogs.h"
#include "ui/common/field_fit.h"
#include "ui/common/keyboard.h"
#include "ui/common/screen_fit.h"
#include "ui/main/artwork.h"
#include "ui/main/datum_parameters.h"
#include "ui/main/main_menu.h"
#include "ui/main/seven_parameter_indicator.h"
#include "ui/main/start_texts.h"
#include "ui/main/window_memory.h"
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

std::string BoxTextCrLf(const QPlainTextEdit& box) {
    // The box keeps one block per line: every break between blocks (U+2029 in
    // the raw text) is a CR LF of the text it was given or an Enter the user
    // typed, and so is a soft break (U+2028, Shift+Enter). Both are three bytes
    // in UTF-8 and become two, so the text shrinks in place in one pass.
    std::string text = box.document()->toRawText().toStdString();
    char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t out = 0;
    std::size_t in = 0;
    while (in < size) {
        const void* lead = std::memchr(data + in, '\xE2', size - in);
        const std::size_t next =
            lead ? static_cast<std::size_t>(static_cast<const char*>(lead) - data) : size;
        if (out != in) {
            std::memmove(data + out, data + in, next - in);
        }
        out += next - in;
        in = next;
        if (in == size) {
            break;
        }
        if (in + 2 < size && data[in + 1] == '\x80' &&
            (data[in + 2] == '\xA9' || data[in + 2] == '\xA8')) {
            data[out++] = '\r';
            data[out++] = '\n';
            in += 3;
        } else {
            data[out++] = data[in++];
        }
    }
    text.resize(out);
    return text;
}

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::MainWindow>()) {
    ui->setupUi(this);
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
    for (QLabel* label : {ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
        label->setPalette(palette);
    }

    // The option buttons paint their Button role; the layout's cyan is on
    // Window, so that is the role they paint. The 41-px parameter boxes show a
    // number such as "-123.456" whole.
    for (QRadioButton* option : {ui->Option1, ui->Option2, ui->Option3}) {
        option->setBackgroundRole(QPalette::Window);
    }
    for (QLineEdit* parameter : {ui->Text3, ui->Text4, ui->Text5, ui->Text6, ui->Text7}) {
        FitTextInField(*parameter, QStringLiteral("-123.456"));
    }
    PressButtonsOnEnter(*this);
    ui->Text1->setToolTip(
        QStringLiteral("输入平面坐标（54、80或2000）时，Y值可以带带号（如37437330），也可以不带"));

    // Tab stops nine digits apart: a pasted spreadsheet row (name, seven-digit
    // x, y) stays on one line of the list box.
    for (QPlainTextEdit* box : {ui->Text1, ui->Text2}) {
        box->setTabStopDistance(box->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
    }
    ui->Text1->setPlainText(FromUtf8(SampleListText()));
    ui->Text2->setPlainText(FromUtf8(StartHelpText()));
    ui->Text3->setText(FromUtf8(kDefaultLo));
    ui->Text4->setText(FromUtf8(kDefaultShift.dx));
    ui->Text5->setText(FromUtf8(kDefaultShift.dy));
    ui->Text6->setText(FromUtf8(kDefaultShift.dz));
    ui->Text7->setText(FromUtf8(kDefaultH));

    // The menu bar over the layout; each plane datum's own shift behind the
    // boxes; the datum and the parameters as the last run left them.
    menu_ = new MainMenu(this, *ui);
    auto* datums = new DatumParameters(this, {{ui->Option1, ui->Option2, ui->Option4},
                                              ui->Option3,
                                              ui->Text3,
                                              ui->Text4,
                                              ui->Text5,
                                              ui->Text6,
                                              ui->Text7});
    new WindowMemory(this, *datums, *menu_);
    if (ui->Option3->isChecked()) {
        ui->Label1->setText(kHeaderBL);
    }

    for (QAbstractButton* option : {ui->Option1, ui->Option2, ui->Option3, ui->Option4}) {
        option->installEventFilter(this);
        // Tabbing enters the group at the selected button only (Qt moves this
        // tab stop to whichever button takes the focus later on).
        if (!option->isChecked()) {
            option->setFocusPolicy(
                static_cast<Qt::FocusPolicy>(option->focusPolicy() & ~Qt::TabFocus));
        }
    }
    ui->Text1->viewport()->installEventFilter(this);
    ui->Text1->viewport()->setAcceptDrops(true);

    connect(ui->Command1, &QPushButton::clicked, this, &MainWindow::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &MainWindow::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &MainWindow::endRequested);
    connect(ui->Command4, &QPushButton::clicked, this, &MainWindow::calculatorRequested);
    sevenParameters_ = new SevenParameterIndicator(
        ui->Text2, {ui->Text4, ui->Text5, ui->Text6},
        {ui->Option1, ui->Option2, ui->Option3, ui->Option4},
        [datums] { return QString::fromLatin1(datums->selectedDatum()); });

    setUpPreviewOffer();
    ui->Command1->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::applyShift(const QString& datumCode, const SevenParameters& parameters) {
    // Selecting the datum first brings its own boxes (datum_parameters.h).
    if (datumCode == u"80") {
        ui->Option2->setChecked(true);
    } else if (datumCode == u"54") {
        ui->Option1->setChecked(true);
    } else if (datumCode == u"2000") {
        ui->Option4->setChecked(true);
    }
    ui->Label1->setText(ui->Option3->isChecked() ? kHeaderBL : kHeaderXY);
    sevenParameters_->apply(parameters, datumCode);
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
        if (watched == ui->Option1 || watched == ui->Option2 || watched == ui->Option4) {
            ui->Label1->setText(kHeaderXY);
        } else if (watched == ui->Option3) {
            ui->Label1->setText(kHeaderBL);
        }
    } else if (watched == ui->Text1->viewport()) {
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
        ui->Text1->setPlainText(*text);
    } else {
        CurrentDialogs().showMessage(this, kMessageTitle, error);
    }
    return true;
}

void MainWindow::Command1_Click() {
    GenerateGpxInput input;
    input.listText = BoxTextCrLf(*ui->Text1);
    input.lo = ui->Text3->text().toStdString();
    input.dx = ui->Text4->text().toStdString();
    input.dy = ui->Text5->text().toStdString();
    input.dz = ui->Text6->text().toStdString();
    input.h = ui->Text7->text().toStdString();
    sevenParameters_->addTo(input);
    input.system = ui->Option1->isChecked()   ? CoordinateSystem::Beijing54
                   : ui->Option2->isChecked() ? CoordinateSystem::Xian80
                   : ui->Option4->isChecked() ? CoordinateSystem::Cgcs2000
                                              : CoordinateSystem::Wgs84;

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
            ui->Text1->setPlainText(FromUtf8(output->cleanedList));
        }
        ui->Text2->setPlainText(FromUtf8(output->outputBoxText));
        ui->RichTextBox1->setUtf8(std::move(output->holderText));
        generated_ = true;
        keepRun(std::move(*output));
        return;
    }

    const auto& stop = std::get<GenerateGpxStop>(result);
    ui->Text1->setPlainText(FromUtf8(stop.listSoFar));
    if (stop.shownLine > 0) {
        // Show the offending line selected while the message is read.
        const QTextBlock block =
            ui->Text1->document()->findBlockByNumber(static_cast<int>(stop.shownLine - 1));
        if (block.isValid()) {
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            ui->Text1->setTextCursor(cursor);
            ui->Text1->setFocus();
        }
    }
    CurrentDialogs().showMessage(this, kMessageTitle, FromUtf8(stop.message));
    if (stop.cause == StopCause::ParameterNotNumber) {
        // As the calculator does: the field to correct, its text selected.
        const std::pair<const char*, QLineEdit*> fields[] = {
            {"Lo", ui->Text3}, {"dx", ui->Text4}, {"dy", ui->Text5},
            {"dz", ui->Text6}, {"H", ui->Text7},
        };
        for (const auto& [name, field] : fields) {
            if (stop.parameter == name) {
                field->setFocus();
                field->selectAll();
            }
        }
    }
}

void MainWindow::Command2_Click() {
    // Before a run the output box holds the start text, which is no GPX.
    if (!generated_) {
        CurrentDialogs().showMessage(this, kMessageTitle, QStringLiteral("请先生成GPX文件"));
        return;
    }
    QString path =
        CurrentDialogs().askSaveFileName(this, QStringLiteral("另存转换数据文件"),
                                         QStringLiteral("转换数据 (*.gpx)"), lastSaveFolder_);
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".gpx");
    }
    std::string fromOutputBox;
    const std::string* text = &ui->RichTextBox1->utf8();
    if (text->empty()) {
        fromOutputBox = BoxTextCrLf(*ui->Text2);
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
