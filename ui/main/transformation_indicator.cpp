/*
 * Shows a blue strip over the anchor's bottom summarising a Transformation in force, with a button
 * to cancel it. TransformationSummary builds the text from the name, or else both system
 * spellings, followed by the parts present. apply stores the transformation and shows the strip,
 * while remove clears it and hides the strip. Both emit changed, and text() is empty while nothing
 * is in force.
 */
#include "transformation_indicator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "text/system_spelling.h"

namespace wayfrel {
namespace {

// Two pixels less than the seven-parameter strip.
constexpr int kStripHeight = 24;

// Fixed notation with exactly `decimals` places.
QString Number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

}  // namespace

QString TransformationSummary(const Transformation& t) {
    QString text = QStringLiteral("转换生效：");
    // An unnamed transformation reads "source → target" in system spellings.
    text += t.name.empty() ? QString::fromStdString(PrintSystemSpelling(t.source) + " → " +
                                                    PrintSystemSpelling(t.target))
                           : QString::fromStdString(t.name);
    QStringList parts;
    if (t.direct) {
        const SevenParameters& p = *t.direct;
        // Any nonzero rotation or scale, compared exactly, labels the direct shift 七参数.
        const bool seven = p.rx != 0.0 || p.ry != 0.0 || p.rz != 0.0 || p.ppm != 0.0;
        parts << QStringLiteral("%1 dx %2 dy %3 dz %4")
                     .arg(seven ? QStringLiteral("七参数") : QStringLiteral("三参数"),
                          Number(p.dx, 3), Number(p.dy, 3), Number(p.dz, 3));
    }
    if (t.local.plane) {
        const FourParameters& f = *t.local.plane;
        // The rotation is shown in arc seconds and the scale in ppm, each to four decimals.
        parts << QStringLiteral("四参数 x0 %1 y0 %2 α %3″ %4 ppm")
                     .arg(Number(f.x0, 3), Number(f.y0, 3), Number(f.rotationSeconds, 4),
                          Number(f.scalePpm, 4));
    }
    if (t.local.height) {
        const HeightFitKind kind = t.local.height->kind;
        // Any kind other than constant or plane is shown as 二次曲面.
        parts << QStringLiteral("高程拟合（%1）")
                     .arg(kind == HeightFitKind::kConstant ? QStringLiteral("常数")
                          : kind == HeightFitKind::kPlane  ? QStringLiteral("平面")
                                                           : QStringLiteral("二次曲面"));
    }
    // With no parts, the text is just the prefix and the name.
    if (!parts.isEmpty()) {
        text += QStringLiteral("：") + parts.join(QStringLiteral("；"));
    }
    return text;
}

TransformationIndicator::TransformationIndicator(QWidget* anchor)
    : QFrame(anchor->parentWidget()), anchor_(anchor) {
    setObjectName(QStringLiteral("TransformationIndicator"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette strip = palette();
    strip.setColor(QPalette::Window, QColor(190, 230, 255));
    strip.setColor(QPalette::WindowText, Qt::black);
    setPalette(strip);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("TransformationText"));
    remove_ = new QPushButton(QStringLiteral("取消转换"), this);
    remove_->setObjectName(QStringLiteral("RemoveTransformation"));
    remove_->setToolTip(QStringLiteral("不再使用这个转换，恢复主窗口的坐标系选项、Lo和dx、dy、dz"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 1, 2, 1);
    layout->addWidget(label_, 1);
    layout->addWidget(remove_);
    connect(remove_, &QPushButton::clicked, this, &TransformationIndicator::remove);
    anchor_->installEventFilter(this);
    // Placed before hiding, so its geometry is already set when it is first shown.
    place();
    hide();
}

void TransformationIndicator::apply(const Transformation& transformation) {
    // Replaces any earlier transformation; changed is emitted even when the new one is identical.
    transformation_ = transformation;
    label_->setText(TransformationSummary(transformation));
    // The tooltip repeats the full text, since the narrow label may cut it off.
    label_->setToolTip(label_->text());
    place();
    show();
    raise();
    emit changed();
}

void TransformationIndicator::remove() {
    // Nothing to remove means no signal.
    if (!transformation_) {
        return;
    }
    transformation_.reset();
    hide();
    emit changed();
}

QString TransformationIndicator::text() const {
    // The label still holds the last text after removal, so the stored optional decides.
    return transformation_ ? label_->text() : QString();
}

bool TransformationIndicator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == anchor_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        place();
    }
    return QFrame::eventFilter(watched, event);
}

void TransformationIndicator::place() {
    // Over the bottom of the anchor, its vertical scroll bar left free.
    const QRect area = anchor_->geometry();
    // Same placement rule as the seven-parameter strip, at this strip's height.
    setGeometry(area.left() + 1, area.bottom() - kStripHeight, area.width() - 20, kStripHeight);
}

}  // namespace wayfrel
