#include "seven_parameter_indicator.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <charconv>
#include <string>

#include "calculator/common_point_report.h"
#include "run/generate_gpx.h"

namespace wayfrel {
namespace {

constexpr int kStripHeight = 26;

// The shortest fixed text that reads back as exactly `value`: the run gets
// the solution's bits, not a rounded copy.
std::string ExactText(double value) {
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

QString Shown(double value, int decimals) {
    return QString::fromStdString(calculator::FormatFixed(value, decimals));
}

}  // namespace

SevenParameterIndicator::SevenParameterIndicator(QWidget* anchor,
                                                 std::array<QLineEdit*, 3> shiftBoxes,
                                                 const std::vector<QAbstractButton*>& datumOptions,
                                                 std::function<QString()> selectedDatum)
    : QFrame(anchor->parentWidget()),
      anchor_(anchor),
      boxes_(shiftBoxes),
      selectedDatum_(std::move(selectedDatum)) {
    setObjectName(QStringLiteral("SevenParameterIndicator"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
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
        connect(option, &QAbstractButton::toggled, this, &SevenParameterIndicator::follow);
    }
    hide();
}

std::optional<SevenParameters> SevenParameterIndicator::inForce() const {
    if (seven_ && selectedDatum_() == datum_) {
        return seven_;
    }
    return std::nullopt;
}

void SevenParameterIndicator::follow() {
    if (!inForce()) {
        hide();
        return;
    }
    place();
    show();
    raise();
}

void SevenParameterIndicator::apply(const SevenParameters& parameters, const QString& datumCode) {
    if (!inForce()) {
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            textsBefore_[i] = boxes_[i]->text();
        }
    }
    const double shift[] = {parameters.dx, parameters.dy, parameters.dz};
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i]->setText(Shown(shift[i], 3));
        // The narrow box shows the start, sign and all, of a long value.
        boxes_[i]->setCursorPosition(0);
    }
    if (!parameters.IsThreeParameter()) {
        seven_ = parameters;
        datum_ = datumCode;
        label_->setText(text());
        setToolTip(
            QStringLiteral("生成GPX文件时使用七参数（布尔莎模型，坐标框架旋转）；"
                           "dx、dy、dz 为七参数的平移量"));
    } else if (datumCode == datum_) {
        seven_.reset();  // three parameters for that datum now
    }
    follow();
}

void SevenParameterIndicator::revertToThree() {
    if (!inForce()) {
        return;
    }
    seven_.reset();
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i]->setText(textsBefore_[i]);
    }
    follow();
}

void SevenParameterIndicator::addTo(GenerateGpxInput& input) const {
    if (const std::optional<SevenParameters> seven = inForce()) {
        input.rx = ExactText(seven->rx);
        input.ry = ExactText(seven->ry);
        input.rz = ExactText(seven->rz);
        input.ppm = ExactText(seven->ppm);
    }
}

QString SevenParameterIndicator::text() const {
    if (!seven_) {
        return {};
    }
    return QStringLiteral("七参数生效（%1）：rx %2″  ry %3″  rz %4″  ppm %5")
        .arg(datum_, Shown(seven_->rx, 4), Shown(seven_->ry, 4), Shown(seven_->rz, 4),
             Shown(seven_->ppm, 4));
}

bool SevenParameterIndicator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == anchor_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        place();
    }
    return QFrame::eventFilter(watched, event);
}

void SevenParameterIndicator::place() {
    // Over the bottom of the anchor, its vertical scroll bar left free.
    const QRect area = anchor_->geometry();
    setGeometry(area.left() + 1, area.bottom() - kStripHeight, area.width() - 20, kStripHeight);
}

}  // namespace wayfrel
