/*
 * Runs the calculator window. Inputs_ and results_ map designer fields to calculator::Fields and
 * the three results by index. calculate() passes the inputs and the chosen datum to
 * calculator::Compute. applyResults() reads the shown results back and emits them as a shift.
 * Input texts are saved when the window is hidden or closed and restored when it is created.
 */
#include "calculator_window.h"

#include <QCloseEvent>
#include <QPainter>
#include <optional>

#include "text/number_field.h"
#include "ui/calculator/artwork.h"
#include "ui/common/dialogs.h"
#include "ui/common/field_fit.h"
#include "ui/common/keyboard.h"
#include "ui/help/help_host.h"
#include "ui_calculator_window.h"

namespace wayfrel {

CalculatorWindow::CalculatorWindow(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::CalculatorWindow>()) {
    ui_->setupUi(this);
    // Everything is placed in pixels; a fixed pixel font keeps the captions
    // inside their places whatever the screen's dots per inch.
    QFont compact = font();
    compact.setPixelSize(12);
    setFont(compact);
    // The designer size is fixed first, so the background pixmap made below matches the window
    // exactly.
    setFixedSize(size());
    setWindowIcon(CalculatorIcon());
    // The close box deletes the window, whereas "关  闭" (closeWindow) only hides it.
    setAttribute(Qt::WA_DeleteOnClose);
    background_ = CalculatorBackground(size());

    // Order matters: inputs_[i] is calculator::Fields[i], FieldTexts[i] and the default at index
    // i, and outcome.badField indexes into it.
    inputs_ = {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4,  ui_->Text5, ui_->Text6,
               ui_->Text7, ui_->Text8, ui_->Text9, ui_->Text10, ui_->Text11};
    results_ = {ui_->Text12, ui_->Text13, ui_->Text14};
    for (QLineEdit* result : results_) {
        QPalette palette = result->palette();
        palette.setColor(QPalette::Base, QColor(255, 192, 128));
        palette.setColor(QPalette::Text, Qt::black);
        result->setPalette(palette);
        // The result fields are made wide enough for a value such as "-12345.678".
        FitTextInField(*result, QStringLiteral("-12345.678"));
    }
    // Return in a field computes; Return on a button presses it; Escape is
    // "关  闭".
    for (QLineEdit* input : inputs_) {
        PressOnReturn(*input, *calculateButton());
    }
    PressButtonsOnEnter(*this);
    CloseOnEscape(*this, closeButton());

    connect(calculateButton(), &QPushButton::clicked, this, &CalculatorWindow::calculate);
    connect(helpButton(), &QPushButton::clicked, this, &CalculatorWindow::showHelp);
    connect(closeButton(), &QPushButton::clicked, this, &CalculatorWindow::closeWindow);
    connect(applyButton(), &QPushButton::clicked, this, &CalculatorWindow::applyResults);

    // The defaults are set first, so with no stored texts every field still gets its design
    // default. A stored set then replaces all fields.
    restoreFields();
    calculateButton()->setFocus();
}

QRadioButton* CalculatorWindow::bj54Option() const {
    return ui_->Option1;
}
QRadioButton* CalculatorWindow::xa80Option() const {
    return ui_->Option2;
}
QPushButton* CalculatorWindow::calculateButton() const {
    return ui_->Command1;
}
QPushButton* CalculatorWindow::helpButton() const {
    return ui_->Command2;
}
QPushButton* CalculatorWindow::closeButton() const {
    return ui_->Command3;
}
QPushButton* CalculatorWindow::applyButton() const {
    return ui_->ApplyButton;
}

FieldTexts CalculatorWindow::inputTexts() const {
    FieldTexts texts;
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        texts[i] = inputs_[i]->text();
    }
    return texts;
}

CalculatorWindow::~CalculatorWindow() = default;

void CalculatorWindow::storeFields() const {
    SaveFieldStore(inputTexts());
}

void CalculatorWindow::restoreFields() {
    const calculator::Fields& defaults = calculator::DesignDefaults();
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        inputs_[i]->setText(QString::fromStdString(defaults[i]));
    }
    if (const std::optional<FieldTexts> stored = LoadFieldStore()) {
        for (std::size_t i = 0; i < inputs_.size(); ++i) {
            inputs_[i]->setText((*stored)[i]);
        }
    }
}

void CalculatorWindow::calculate() {
    calculator::Fields fields;
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        fields[i] = inputs_[i]->text().toStdString();
    }
    // With neither bj54 nor xa80 checked, "2000" is used.
    const char* datumCode = bj54Option()->isChecked()   ? "54"
                            : xa80Option()->isChecked() ? "80"
                                                        : "2000";
    // solver_ is a member passed on each call, so any state it holds carries over between
    // calculations.
    const calculator::ComputeOutcome outcome = calculator::Compute(fields, datumCode, solver_);
    const QString message =
        QString::fromUtf8(outcome.message.data(), qsizetype(outcome.message.size()));
    using Kind = calculator::ComputeOutcome::Kind;
    switch (outcome.kind) {
        case Kind::kBadField:
            CurrentDialogs().showMessage(this, windowTitle(), message);
            // The focus goes to the field that Compute reported as bad.
            inputs_[outcome.badField]->setFocus();
            break;
        case Kind::kFailed:
            // The previous results stay: they still belong to the last good input.
            CurrentDialogs().showMessage(this, windowTitle(), message);
            break;
        case Kind::kComputed:
            for (std::size_t i = 0; i < results_.size(); ++i) {
                results_[i]->setText(QString::fromStdString(outcome.results[i]));
            }
            if (!outcome.warning.empty()) {
                CurrentDialogs().showMessage(this, windowTitle(),
                                             QString::fromStdString(outcome.warning));
            }
            break;
    }
}

void CalculatorWindow::applyResults() {
    // The results as shown: what the user would have typed into the boxes.
    std::array<double, 3> shift{};
    for (std::size_t i = 0; i < results_.size(); ++i) {
        // Before any successful calculation the result fields are not numbers, so nothing is
        // emitted and the user is asked to calculate first.
        const std::optional<double> value = ReadNumberField(results_[i]->text().toStdString());
        if (!value) {
            CurrentDialogs().showMessage(this, windowTitle(),
                                         QStringLiteral("请先按“计  算”求出 dx、dy、dz"));
            return;
        }
        shift[i] = *value;
    }
    // Only dx, dy and dz are set; the other members keep SevenParameters's defaults.
    SevenParameters parameters;
    parameters.dx = shift[0];
    parameters.dy = shift[1];
    parameters.dz = shift[2];
    const QString datumCode = bj54Option()->isChecked()   ? QStringLiteral("54")
                              : xa80Option()->isChecked() ? QStringLiteral("80")
                                                          : QStringLiteral("2000");
    emit applyRequested(datumCode, parameters);
}

void CalculatorWindow::showHelp() {
    HelpHost::Show();
}

// Hiding keeps the window and its fields alive, and closed_ stays false, so CalculatorHost shows
// this same window again.
void CalculatorWindow::closeWindow() {
    storeFields();
    hide();
}

void CalculatorWindow::closeEvent(QCloseEvent* event) {
    storeFields();
    // Setting closed_ makes CalculatorHost treat the window as gone before its deletion takes
    // place.
    closed_ = true;
    event->accept();
}

void CalculatorWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The window has a fixed size, so the pixmap made at construction covers it exactly.
    painter.drawPixmap(0, 0, background_);
}

}  // namespace wayfrel
