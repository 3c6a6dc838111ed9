/*
 * Runs the coordinate transformation window: two system boxes, a point list, a result box and an
 * area box. runTransform resolves both boxes through readSystems. It then either hands a
 * submission file to ParcelDocument, or reads the list, converts it with RunSystemTransformation
 * and keeps the rows in result_. saveResult writes whichever of the two results is current.
 * Changes to the list or to a box, and systems saved in the store, go through dropResult, so a
 * saved result matches the inputs shown. Dropped or chosen files bypass the boxes and run as a
 * batch in a BatchDialog.
 */
#include "transform_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <variant>
#include <vector>

#include "batch_dialog.h"
#include "formats/system_rows.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/transformation.h"
#include "io/atomic_writer.h"
#include "io/batch_files.h"
#include "io/list_file.h"
#include "io/point_file_text.h"
#include "io/saved_store.h"
#include "io/sheet_file.h"
#include "io/store_changes.h"
#include "parcel_document.h"
#include "run/height_kind.h"
#include "run/system_transform_run.h"
#include "system_choice.h"
#include "system_editor.h"
#include "text/system_point_list.h"
#include "text/system_spelling.h"
#include "ui/common/box_text.h"
#include "ui/common/dialogs.h"
#include "ui/common/keyboard.h"
#include "ui/common/screen_fit.h"
#include "ui/help/help_host.h"
#include "ui_transform_window.h"

namespace wayfrel {

// Held on the heap so that result_ can be dropped as one piece; the rows keep no names of their
// own.
struct TransformWindow::Result {
    std::vector<std::string> names;
    std::vector<PlaneRow> rows;  // names point into `names`
    bool geographic = false;
};

namespace {

// Converts by explicit length, so a string_view needs no terminator.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TransformWindow::TransformWindow(QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TransformWindow>()),
      parcels_(std::make_unique<ParcelDocument>()) {
    ui_->setupUi(this);
    // As every other window: Escape closes it, and it opens inside the screen.
    CloseOnEscape(*this);
    KeepOnScreen(*this);
    // Filled, and the defaults set, before the connections below, so these first settings call no
    // dropResult.
    fillSystemChoices();
    ui_->sourceSystem->setCurrentText(QStringLiteral("bj54:zone3=38"));
    ui_->targetSystem->setCurrentText(QStringLiteral("cgcs2000:zone3=38"));
    connect(ui_->convertButton, &QPushButton::clicked, this, &TransformWindow::runTransform);
    connect(ui_->saveButton, &QPushButton::clicked, this, &TransformWindow::saveResult);
    connect(ui_->openButton, &QPushButton::clicked, this, &TransformWindow::openPointFile);
    connect(ui_->batchButton, &QPushButton::clicked, this, &TransformWindow::runBatch);
    connect(ui_->sourceEdit, &QPushButton::clicked, this, &TransformWindow::editSourceSystem);
    connect(ui_->targetEdit, &QPushButton::clicked, this, &TransformWindow::editTargetSystem);
    // A result belongs to the list and the systems it was made from: any
    // change of either (a saved system edited anywhere too) takes it away, so
    // that 保存结果… never writes it under other inputs.
    connect(ui_->pointsEdit, &QPlainTextEdit::textChanged, this, &TransformWindow::dropResult);
    // Each box change both drops the result and rereads the height kinds shown under the boxes.
    for (QComboBox* box : {ui_->sourceSystem, ui_->targetSystem}) {
        connect(box, &QComboBox::currentTextChanged, this, &TransformWindow::dropResult);
        connect(box, &QComboBox::currentTextChanged, this, &TransformWindow::showHeightKinds);
    }
    // A system saved in any window refills both lists and drops the result, since a chosen saved
    // name may now stand for other fields.
    connect(&StoreChanges::Instance(), &StoreChanges::systemsChanged, this, [this] {
        fillSystemChoices();
        dropResult();
        showHeightKinds();
    });
    showHeightKinds();
    OpenHelpOnF1(*this, help::Section::kTransform);
    // Files dropped anywhere, on the text boxes too (which keep taking
    // dropped text), start a batch.
    setAcceptDrops(true);
    // The text edits' viewports take drops themselves; the filter sees them first, so files start
    // a batch instead of being pasted as text.
    for (QPlainTextEdit* edit : {ui_->pointsEdit, ui_->resultEdit}) {
        edit->viewport()->installEventFilter(this);
    }
}

TransformWindow::~TransformWindow() = default;

QComboBox* TransformWindow::sourceBox() const {
    return ui_->sourceSystem;
}
QComboBox* TransformWindow::targetBox() const {
    return ui_->targetSystem;
}
QPlainTextEdit* TransformWindow::pointsEdit() const {
    return ui_->pointsEdit;
}
QPlainTextEdit* TransformWindow::resultEdit() const {
    return ui_->resultEdit;
}
QString TransformWindow::statusText() const {
    return ui_->statusLabel->text();
}
QPlainTextEdit* TransformWindow::areaEdit() const {
    return ui_->areaEdit;
}

void TransformWindow::fillSystemChoices() {
    for (QComboBox* box : {ui_->sourceSystem, ui_->targetSystem}) {
        // The current text is put back after the list is rebuilt, so a refill keeps the choice.
        const QString current = box->currentText();
        box->clear();
        for (const std::string& spelling : PresetSpellings()) {
            box->addItem(QString::fromStdString(spelling));
        }
        for (const std::string& name : SavedSystemNames()) {
            box->addItem(Text(name));
        }
        box->setCurrentText(current);
    }
}

void TransformWindow::runTransform() {
    // Everything from the last run is cleared first, so any failure below leaves nothing for 保存结果…
    // to write.
    ui_->resultEdit->clear();
    ui_->saveButton->setEnabled(false);
    ui_->areaEdit->clear();
    ui_->areaEdit->setVisible(false);
    result_.reset();
    parcelResult_ = false;
    const std::optional<Transformation> read = readSystems();
    if (!read) {
        return;
    }
    const Transformation& transformation = *read;
    // Decided by the box's text alone, so a submission file that was opened and one that was
    // pasted both take this path.
    if (ParcelDocument::IsParcelText(ui_->pointsEdit->toPlainText())) {
        runParcelTransform(transformation);
        return;
    }
    // The list is read as the source system's kind of coordinates.
    const auto list = ReadSystemPointList(ui_->pointsEdit->toPlainText().toStdString(),
                                          transformation.source.IsGeographic());
    if (const auto* error = std::get_if<SystemListError>(&list)) {
        ui_->statusLabel->setText(Text(error->message));
        return;
    }
    const auto& points = std::get<std::vector<SystemListPoint>>(list);
    // The run `wayfrel transform` makes.
    const auto run = RunSystemTransformation(points, transformation, false, "源坐标系");
    if (const auto* message = std::get_if<std::string>(&run)) {
        ui_->statusLabel->setText(Text(*message));
        return;
    }
    const SystemRunOutput& converted = std::get<SystemRunOutput>(run);
    auto result = std::make_unique<Result>();
    result->geographic = transformation.target.IsGeographic();
    result->names.reserve(points.size());
    // converted.points is indexed in step with the input points.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SystemPoint& out = converted.points[i];
        result->names.push_back(points[i].name);
        result->rows.push_back({{}, out.x, out.y, out.h});
    }
    // Names are linked only after every name is in place, so no later push_back can move the
    // strings the rows point to.
    for (std::size_t i = 0; i < result->rows.size(); ++i) {
        result->rows[i].name = result->names[i];
    }
    const std::string text = FormatSystemRows(result->rows, result->geographic, PlaneFormat::kList);
    // Carriage returns are removed, so the box shows plain lines whatever line ends the formatter
    // writes.
    ui_->resultEdit->setPlainText(Text(text).remove(QLatin1Char('\r')));
    // E.g. "已转换 3 点：bj54:zone3=38 → bj54:zone6=20", then each warning on its own line.
    QString status = QString("已转换 %1 点：%2 → %3")
                         .arg(result->rows.size())
                         .arg(Text(PrintSystemSpelling(transformation.source)),
                              Text(PrintSystemSpelling(transformation.target)));
    for (const std::string& warning : converted.warnings) {
        status += '\n' + Text(warning);
    }
    ui_->statusLabel->setText(status);
    result_ = std::move(result);
    ui_->saveButton->setEnabled(true);
}

std::optional<Transformation> TransformWindow::readSystems() {
    Transformation transformation;
    // Source, then target; the first box that does not resolve is named by its label, and no
    // transformation is returned.
    for (auto [label, box, system] :
         {std::tuple{"源坐标系", ui_->sourceSystem, &transformation.source},
          std::tuple{"目标坐标系", ui_->targetSystem, &transformation.target}}) {
        try {
            *system = ResolveSystem(box->currentText().trimmed().toStdString());
        } catch (const std::runtime_error& e) {  // SystemSpellingError, StoreError
            // E.g. "目标坐标系：" followed by the resolver's message.
            ui_->statusLabel->setText(QString("%1：%2").arg(label, Text(e.what())));
            return std::nullopt;
        }
    }
    return transformation;
}

void TransformWindow::showHeightKinds() {
    for (auto [box, label] : {std::pair{ui_->sourceSystem, ui_->sourceHeightLabel},
                              std::pair{ui_->targetSystem, ui_->targetHeightLabel}}) {
        QString text;
        try {
            const HeightKind kind =
                HeightKindOf(ResolveSystem(box->currentText().trimmed().toStdString()));
            text = QStringLiteral("H：") + Text(HeightKindName(kind));
        } catch (const std::exception&) {  // named when 转换 is pressed
        }
        label->setText(text);
    }
}

namespace {

// The local files and folders a drag carries; none for anything else.
QStringList LocalPaths(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    // One non-local URL refuses the whole drag, so a mixed drag is never taken in part.
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        paths << url.toLocalFile();
    }
    return paths;
}

}  // namespace

void TransformWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Other drags are left unaccepted.
    if (!LocalPaths(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TransformWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalPaths(event->mimeData());
    if (paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    runBatchOn(paths);
}

bool TransformWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
        event->type() == QEvent::Drop) {
        // Enter, move and drop events all derive from QDropEvent, so the cast holds for the three
        // kinds tested.
        auto* drop = static_cast<QDropEvent*>(event);
        if (!LocalPaths(drop->mimeData()).isEmpty()) {
            // Enter and move are accepted so that the drop arrives, and the drop is handled as on
            // the window; returning true keeps the text edit from inserting the paths.
            if (event->type() == QEvent::Drop) {
                dropEvent(drop);
            } else {
                drop->acceptProposedAction();
            }
            return true;
        }
    }
    // Everything else, plain dropped text included, reaches the text edits as usual.
    return QWidget::eventFilter(watched, event);
}

void TransformWindow::runBatch() {
    // Checked before the file dialog, so a bad box is named without asking for files. runBatchOn
    // checks again because drops reach it directly.
    if (!readSystems()) {
        return;
    }
    const QStringList files = CurrentDialogs().askOpenFileNames(
        this, QStringLiteral("批量转换：选择文件"),
        QStringLiteral("点列表、坐标报盘文件 (*.txt *.dat *.csv);;所有文件 (*)"));
    if (files.isEmpty()) {
        return;
    }
    runBatchOn(files);
}

void TransformWindow::runBatchOn(const QStringList& files) {
    const std::optional<Transformation> transformation = readSystems();
    if (!transformation) {
        return;
    }
    const QString folder = CurrentDialogs().askFolder(this, QStringLiteral("批量转换：输出文件夹"));
    if (folder.isEmpty()) {
        return;
    }
    std::vector<std::pair<QString, QByteArray>> named;
    for (const QString& file : files) {
        // Each file keeps its shown name and its name encoded for the local file system by
        // QFile::encodeName.
        named.emplace_back(file, QFile::encodeName(file));
    }
    // Copied into the job, so a box changed during the batch does not change the files still to be
    // written.
    const Transformation chain = *transformation;
    auto* dialog = new BatchDialog(
        PlanBatch(named, folder),
        [chain](const QByteArray& input, const QByteArray& output) {
            return TransformOneFile(chain, false, PlaneFormat::kList, std::nullopt, input, output);
        },
        this);
    dialog->setObjectName(QStringLiteral("batchDialog"));
    // The dialog deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->start();
}

bool TransformWindow::runParcelTransform(const Transformation& transformation) {
    QString shown, areas, error;
    if (!parcels_->convert(ui_->pointsEdit->toPlainText(), transformation, &shown, &areas,
                           &error)) {
        // ParcelDocument's error text is shown as it was written.
        ui_->statusLabel->setText(error);
        return false;
    }
    ui_->resultEdit->setPlainText(shown);
    ui_->areaEdit->setPlainText(areas);
    ui_->areaEdit->setVisible(true);
    ui_->statusLabel->setText(QString("已转换报盘文件：%1 → %2")
                                  .arg(Text(PrintSystemSpelling(transformation.source)),
                                       Text(PrintSystemSpelling(transformation.target))));
    // Marks the result for saveResult, which then writes ParcelDocument's converted bytes rather
    // than result_.
    parcelResult_ = true;
    ui_->saveButton->setEnabled(true);
    return true;
}

void TransformWindow::saveResult() {
    // A submission result is written as ParcelDocument's bytes, already in the opened file's
    // encoding, with no reformatting.
    if (parcelResult_) {
        QString chosen;
        const QString path = CurrentDialogs().askSaveFileNameAndFilter(
            this, QStringLiteral("保存报盘文件"), QStringLiteral("坐标报盘文件 (*.txt)"), &chosen);
        if (path.isEmpty()) {
            return;
        }
        QString error;
        const QByteArray& bytes = parcels_->converted();
        if (!WriteFileAtomically(
                path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                &error)) {
            // On failure the path and the writer's message are shown, and the status keeps the
            // conversion message.
            CurrentDialogs().showMessage(this, QStringLiteral("坐标转换"),
                                         QString("无法写入“%1”：%2").arg(path, error));
            return;
        }
        ui_->statusLabel->setText(QString("已保存：%1").arg(path));
        return;
    }
    if (!result_) {
        return;
    }
    const QString list = QStringLiteral("点列表 (*.txt)");
    const QString cass = QStringLiteral("CASS坐标文件 (*.dat)");
    const QString csv = QStringLiteral("CSV (*.csv)");
    QStringList filters = {list};
    // CASS is offered only for plane results.
    if (!result_->geographic) {
        filters << cass;
    }
    filters << csv;
    QString chosen;
    const QString path = CurrentDialogs().askSaveFileNameAndFilter(
        this, QStringLiteral("保存转换结果"), filters.join(QStringLiteral(";;")), &chosen);
    if (path.isEmpty()) {
        return;
    }
    // The format follows the filter chosen; anything else, the list filter included, writes a
    // point list.
    const PlaneFormat format = chosen == cass  ? PlaneFormat::kCass
                               : chosen == csv ? PlaneFormat::kCsv
                                               : PlaneFormat::kList;
    const std::string text = FormatSystemRows(result_->rows, result_->geographic, format);
    QString error;
    if (!WriteFileAtomically(path, text, &error)) {
        CurrentDialogs().showMessage(this, QStringLiteral("坐标转换"),
                                     QString("无法写入“%1”：%2").arg(path, error));
        return;
    }
    ui_->statusLabel->setText(QString("已保存：%1").arg(path));
}

void TransformWindow::openPointFile() {
    const QString path = CurrentDialogs().askOpenFileName(
        this, QStringLiteral("打开点列表"),
        QStringLiteral("点列表、坐标报盘文件 (*.txt *.dat *.csv);;电子表格 (*.xlsx *.ods *.csv);;"
                       "所有文件 (*)"));
    if (path.isEmpty()) {
        return;
    }
    QString parcelError;
    QString shown, spelling;
    // Tried as a submission file first. Setting the source box to the header's system also drops
    // any result shown.
    if (parcels_->open(path, &shown, &spelling, &parcelError)) {
        ReplaceKeepingUndo(*ui_->pointsEdit, shown);
        ui_->sourceSystem->setCurrentText(spelling);
        ui_->statusLabel->setText(QString("坐标报盘文件：%1（源坐标系取自文件头）").arg(path));
        return;
    }
    // A non-empty error means a submission file that does not read; an empty one means no
    // submission file, and the file is read as a point list below.
    if (!parcelError.isEmpty()) {
        CurrentDialogs().showMessage(this, QStringLiteral("坐标转换"), parcelError);
        return;
    }
    // A sheet by its headings: plane or geographic as the source system is.
    bool geographic = false;
    try {
        geographic =
            ResolveSystem(ui_->sourceSystem->currentText().trimmed().toStdString()).IsGeographic();
    } catch (const std::runtime_error&) {
        // An unknown source: plane headings; the conversion names the system.
    }
    // The main window's reader; a CASS file's rows stay as they are, for the
    // list reader here reads them.
    QString error;
    const std::optional<QString> text = ReadPointFileForBox(path, geographic, false, true, &error);
    if (!text) {
        CurrentDialogs().showMessage(this, QStringLiteral("坐标转换"), error);
        return;
    }
    // The list it replaces is one Ctrl+Z away.
    ReplaceKeepingUndo(*ui_->pointsEdit, *text);
}

void TransformWindow::dropResult() {
    // With nothing to drop, returning keeps the status, e.g. the error a failed 转换 has just
    // written.
    if (!result_ && !parcelResult_ && ui_->resultEdit->toPlainText().isEmpty()) {
        return;
    }
    result_.reset();
    parcelResult_ = false;  // a submission file's result too
    ui_->resultEdit->clear();
    ui_->areaEdit->clear();
    ui_->areaEdit->setVisible(false);
    ui_->saveButton->setEnabled(false);
    ui_->statusLabel->setText(QStringLiteral("点列表或坐标系已改变：请重新“转  换”"));
}

void TransformWindow::editSourceSystem() {
    editSystem(ui_->sourceSystem);
}
void TransformWindow::editTargetSystem() {
    editSystem(ui_->targetSystem);
}

void TransformWindow::editSystem(QComboBox* box) {
    // One editor at a time, not modal to the program: the window goes on
    // when it is answered.
    if (editor_) {
        editor_->raise();
        editor_->activateWindow();
        return;
    }
    editor_ = new SystemEditor(this);
    // The editor deletes itself when closed.
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    try {
        // Starts from the box's system when the box resolves.
        editor_->showSystem(ResolveSystem(box->currentText().trimmed().toStdString()));
    } catch (const std::runtime_error&) {
        // A box that names no system: the editor starts from its own fields.
    }
    // On accept the lists are refilled, so that a name just saved is listed. The box then shows
    // the saved name or, without one, the spelling, and that text change drops the result.
    connect(editor_, &QDialog::accepted, this, [this, box] {
        fillSystemChoices();
        box->setCurrentText(editor_->chosenText());
    });
    editor_->open();
}

}  // namespace wayfrel
