/*
 * Shows, as a yellow strip over the bottom of the anchor, the seven parameters solved for one
 * datum, and keeps the three shift boxes in step with them. seven_ and datum_ hold the solution,
 * and textsBefore_ holds the box texts it replaced. Whether it is in force is worked out on each
 * call by comparing the selected datum with datum_. apply, restore and revertToThree change that
 * state and then call follow, which writes the translations into the boxes and shows the strip, or
 * hides it. Datum toggles and anchor moves or resizes keep the strip current and placed.
 */
#include "seven_parameter_indicator.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "calculator/common_point_report.h"

namespace wayfrel {
namespace {

// The strip covers this many pixels at the anchor's bottom.
constexpr int kStripHeight = 26;

// The same formatting is used for writing the boxes and for comparing them, so an unchanged value
// compares equal.
QString Shown(double value, int decimals) {
    return QString::fromStdString(calculator::FormatFixed(value, decimals));
}

}  // namespace

// Parented to the anchor's parent, so anchor_->geometry() is in the strip's own coordinate space.
SevenParameterIndicator::SevenParameterIndicator(QWidget* anchor,
                                                 std::array<QLineEdit*, 3> shiftBoxes,
                                                 const std::vector<QAbstractButton*>& datumOptions,
                                                 std::function<Datum()> selectedDatum)
    : QFrame(anchor->parentWidget()),
      anchor_(anchor),
      boxes_(shiftBoxes),
      selectedDatum_(std::move(selectedDatum)) {
    setObjectName(QStringLiteral("SevenParameterIndicator"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    // The auto-filled background hides whatever the anchor shows beneath the strip.
    QPalette strip = palette();
    strip.setColor(QPalette::Window, QColor(255, 236, 139));
    strip.setColor(QPalette::WindowText, Qt::black);
    setPalette(strip);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("SevenParameterText"));
    revert_ = new QPushButton(QStringLiteral("改回三参数"), this);
    revert_->setObjectName(QStringLiteral("RevertToThree"));
    revert_->setToolTip(QStringLiteral("不再使用旋转和尺度，dx、dy、dz 恢复为应用七参数之前的值"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 1, 2, 1);
    layout->addWidget(label_, 1);
    layout->addWidget(revert_);
    connect(revert_, &QPushButton::clicked, this, &SevenParameterIndicator::revertToThree);
    anchor_->installEventFilter(this);
    for (QAbstractButton* option : datumOptions) {
        // After DatumParameters (connected first) has put the datum's own
        // boxes up: the translations go over them while in force.
        connect(option, &QAbstractButton::toggled, this, [this](bool checked) {
            // Only the option being checked reacts; the one being unchecked sends false and is
            // ignored.
            if (checked) {
                follow();
            }
        });
    }
    // Stays hidden until seven parameters are in force.
    hide();
}

std::optional<SevenParameters> SevenParameterIndicator::inForce() const {
    // seven_ is kept while another datum is selected and comes back into force when datum_ is
    // selected again.
    if (seven_ && selectedDatum_() == datum_) {
        return seven_;
    }
    return std::nullopt;
}

std::optional<Shift> SevenParameterIndicator::solvedShift() const {
    if (!seven_) {
        return std::nullopt;
    }
    return Shift{datum_, *seven_};
}

// Saved texts exist only for the datum the seven parameters were solved for.
std::optional<TypedShift> SevenParameterIndicator::threeBehind(Datum datum) const {
    if (!seven_ || datum != datum_) {
        return std::nullopt;
    }
    return TypedShift{textsBefore_[0].toStdString(), textsBefore_[1].toStdString(),
                      textsBefore_[2].toStdString()};
}

void SevenParameterIndicator::follow() {
    if (!inForce()) {
        hide();
        return;
    }
    const double shift[] = {seven_->dx, seven_->dy, seven_->dz};
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // A box already showing the value is left alone, so its text and cursor are not disturbed.
        if (boxes_[i]->text() != Shown(shift[i], 3)) {
            boxes_[i]->setText(Shown(shift[i], 3));
            // The narrow box shows the start, sign and all, of a long value.
            boxes_[i]->setCursorPosition(0);
        }
    }
    place();
    show();
    raise();
}

void SevenParameterIndicator::apply(const Shift& shift) {
    // Texts are saved only when no seven parameters are in force, so applying a second
    // seven-parameter solution still keeps the original three-parameter texts.
    if (!inForce()) {
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            textsBefore_[i] = boxes_[i]->text();
        }
    }
    // The translations as shown, to the millimetre, are the ones used.
    SevenParameters parameters = shift.parameters;
    double* const translation[] = {&parameters.dx, &parameters.dy, &parameters.dz};
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // The value is parsed back from its shown text; if Shown gives "12.346" for 12.34567, then
        // 12.346 is the translation used.
        const QString shown = Shown(*translation[i], 3);
        *translation[i] = shown.toDouble();
        boxes_[i]->setText(shown);
        boxes_[i]->setCursorPosition(0);
    }
    // A three-parameter solution for another datum leaves seven_ as it is, since it belongs to its
    // own datum.
    if (!parameters.IsThreeParameter()) {
        seven_ = parameters;
        datum_ = shift.datum;
        label_->setText(text());
        setToolTip(
            QStringLiteral("生成GPX文件时使用七参数（布尔莎模型，坐标框架旋转）；"
                           "dx、dy、dz 为七参数的平移量"));
    } else if (shift.datum == datum_) {
        seven_.reset();  // three parameters for that datum now
    }
    // follow hides the strip when the result is three-parameter only.
    follow();
}

void SevenParameterIndicator::restore(const Shift& seven, const TypedShift& three) {
    // A shift without rotations or scale leaves all state unchanged.
    if (!seven.IsSevenParameter()) {
        return;
    }
    // The texts come from the saved session, not from the boxes, so reverting gives back that
    // datum's own shift.
    textsBefore_ = {QString::fromStdString(three.dx), QString::fromStdString(three.dy),
                    QString::fromStdString(three.dz)};
    seven_ = seven.parameters;
    datum_ = seven.datum;
    label_->setText(text());
    follow();
}

void SevenParameterIndicator::revertToThree() {
    // Without this check, texts captured for a different datum could overwrite the boxes.
    if (!inForce()) {
        return;
    }
    seven_.reset();
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // These are the texts saved by apply or restore.
        boxes_[i]->setText(textsBefore_[i]);
    }
    follow();
}

QString SevenParameterIndicator::text() const {
    if (!seven_) {
        return {};
    }
    // The datum code goes in the brackets, with rotations in arc seconds and the scale in ppm,
    // each to four decimals.
    return QStringLiteral("七参数生效（%1）：rx %2″  ry %3″  rz %4″  ppm %5")
        .arg(QString::fromUtf8(DatumInfoOf(datum_).code.data(),
                               qsizetype(DatumInfoOf(datum_).code.size())),
             Shown(seven_->rx, 4), Shown(seven_->ry, 4), Shown(seven_->rz, 4),
             Shown(seven_->ppm, 4));
}

bool SevenParameterIndicator::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on, never consumed, so the anchor still sees it.
    if (watched == anchor_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        place();
    }
    return QFrame::eventFilter(watched, event);
}

void SevenParameterIndicator::place() {
    // Over the bottom of the anchor, its vertical scroll bar left free.
    const QRect area = anchor_->geometry();
    // For an anchor at (10, 20) sized 300×200, bottom() is 219, so the strip is at (11, 193) and
    // 280×26; the 20 px kept free leave room for the scroll bar.
    setGeometry(area.left() + 1, area.bottom() - kStripHeight, area.width() - 20, kStripHeight);
}

}  // namespace wayfrel
