#pragma once

#include <QFrame>
#include <QString>
#include <optional>

#include "geodesy/transformation.h"

class QLabel;
class QPushButton;

namespace wayfrel {

// A transformation put in force in the main window (from 多点求转换参数: GPS
// to a plane or local grid through a shift, four parameters and a height
// fit), shown as the seven parameters are: a strip over the bottom edge of
// `anchor` ("转换生效：…" with the parts and their main figures) with the way
// back, "取消转换", after which the datum options, Lo and the shift boxes
// are in force again. Object names: TransformationIndicator,
// TransformationText, RemoveTransformation.
class TransformationIndicator final : public QFrame {
    Q_OBJECT
  public:
    explicit TransformationIndicator(QWidget* anchor);

    void apply(const Transformation& transformation);
    const std::optional<Transformation>& inForce() const { return transformation_; }
    QString text() const;

  public slots:
    void remove();

  signals:
    void changed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();

    QWidget* anchor_;
    std::optional<Transformation> transformation_;
    QLabel* label_;
    QPushButton* remove_;
};

// The strip's words for `t`: its name (or its two systems), then each part.
QString TransformationSummary(const Transformation& t);

}  // namespace wayfrel
