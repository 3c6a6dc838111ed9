#pragma once

#include <QObject>
#include <array>

class QLabel;
class QPlainTextEdit;

namespace wayfrel {

// The heading over the point list box ("编号      X        Y") drawn with its
// words over the columns below: each word starts where the matching field of
// the box's top visible line starts (a tab-separated line's fields stand at
// the box's tab stops; a cleaned, comma-separated one's after each comma). A
// line without three fields places the words at the box's tab stops. The
// heading follows the box's scrolling and editing; its text stays as set.
// Positions are logical pixels, whole, in the heading's own coordinates.
class ListHeading final : public QObject {
  public:
    // Places `heading` over `box`'s text area, from the text's left edge to
    // the area's right edge (it keeps its height and its distance above the
    // box), and draws it from then on.
    ListHeading(QLabel& heading, QPlainTextEdit& box);

    // Where each of the three words starts, as drawn now.
    std::array<int, 3> wordStarts() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Over the width of the box's text area.
    void place();

    // Where each field of the top visible line starts, in the heading's
    // coordinates.
    std::array<int, 3> columnStarts() const;

    QLabel& heading_;
    QPlainTextEdit& box_;
};

}  // namespace wayfrel
