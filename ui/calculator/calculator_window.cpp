#include "calculator_window.h"

#include <QCloseEvent>
#include <QPainter>
#include <QRadioButton>
#include <optional>

#include "text/number_field.h"
#include "ui/calculator/artwork.h"
#include "ui/common/dialogs.h"
#include "ui/common/field_fit.h"
#include "ui/common/keyboard.h"
#include "ui/common/screen_fit.h"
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
    setFixedSize(size());
    setWindowIcon(CalculatorIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    background_ = CalculatorBackground(size());

    inputs_ = {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4,  ui_->Text5, ui_->Text6,
               ui_->Text7, ui_->Text8, ui_->Text9, ui_->Text10, ui_->Text11};
    results_ = {ui_->Text12, ui_->Text13, ui_->Text14};
    for (QLineEdit* result : results_) {
        QPalette palette = result->palette();
        palette.setColor(QPalette::Base, QColor(255, 192, 128));
        palette.setColor(QPalette::Text, Qt::black);
        result->setPalette(palette);
        // Widest the fields allow, so every result shows whole; the tooltip
        // repeats it for reading.
        FitTextInField(*result, QString::fromLatin1(calculator::kLongestResult.data(),
                                                    qsizetype(calculator::kLongestResult.size())));
        connect(result, &QLineEdit::textChanged, result, &QLineEdit::setToolTip);
    }
    // Return in a field computes; Return on a button presses it; Escape is
    // "关  闭".
    for (QLineEdit* input : inputs_) {
        PressOnReturn(*input, *calculateButton());
    }
    PressButtonsOnEnter(*this);
    for (QRadioButton* option : findChildren<QRadioButton*>()) {
        MarkFocusClearly(*option);
        FitCaption(*option);  // "2000坐标" stays clear of 计  算 at any scale
    }
    CloseOnEscape(*this, closeButton());
    OpenHelpOnF1(*this, help::Section::kCalculator);
    KeepOnScreen(*this);

    connect(calculateButton(), &QPushButton::clicked, this, &CalculatorWindow::calculate);
    connect(helpButton(), &QPushButton::clicked, this, &CalculatorWindow::showHelp);
    connect(closeButton(), &QPushButton::clicked, this, &CalculatorWindow::closeWindow);
    connect(applyButton(), &QPushButton::clicked, this, &CalculatorWindow::applyResults);

    restoreFields();
    calculateButton()->setFocus();
}

Datum CalculatorWindow::chosenDatum() const {
    return bj54Option()->isChecked()   ? Datum::kBeijing1954
           : xa80Option()->isChecked() ? Datum::kXian1980
                                       : Datum::kCgcs2000;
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
        // A typographic minus or full-width digits read as what they are.
        fields[i] = PlainNumberText(inputs_[i]->text().toStdString());
    }
    const calculator::ComputeOutcome outcome =
        calculator::Compute(fields, DatumInfoOf(chosenDatum()).code, solver_);
    const QString message =
        QString::fromUtf8(outcome.message.data(), qsizetype(outcome.message.size()));
    using Kind = calculator::ComputeOutcome::Kind;
    switch (outcome.kind) {
        case Kind::kBadField:
            CurrentDialogs().showMessage(this, windowTitle(), message);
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
        const std::optional<double> value = ReadNumberField(results_[i]->text().toStdString());
        if (!value) {
            CurrentDialogs().showMessage(this, windowTitle(),
                                         QStringLiteral("请先按“计  算”求出 dx、dy、dz"));
            return;
        }
        shift[i] = *value;
    }
    SevenParameters parameters;
    parameters.dx = shift[0];
    parameters.dy = shift[1];
    parameters.dz = shift[2];
    emit applyRequested(Shift{chosenDatum(), parameters});
}

void CalculatorWindow::showHelp() {
    HelpHost::Show(help::Section::kCalculator);
}

void CalculatorWindow::closeWindow() {
    storeFields();
    hide();
}

void CalculatorWindow::closeEvent(QCloseEvent* event) {
    storeFields();
    closed_ = true;
    event->accept();
}

void CalculatorWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

}  // namespace wayfrel
