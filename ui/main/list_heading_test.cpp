// The heading "编号      X        Y" over the point list box: each word's first
// drawn pixel stands over the first drawn pixel of its column in the rows
// below, measured in the pixels each widget draws (device pixels, at the
// process's scale: ctest runs this at QT_SCALE_FACTOR 1 and 2).
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <vector>

#include "tests/support/fake_dialogs.h"
#include "tests/support/test_application.h"
#include "ui/common/dialogs.h"
#include "ui/main/main_window.h"

namespace wayfrel {
namespace {

constexpr int kColumns = 3;

bool IsSeparator(QChar c) {
    return QStringLiteral(", \t;:\uFF0C\u3001\uFF1B\uFF1A").contains(c);
}

bool Inked(const QImage& image, int x, int top, int bottom) {
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
        if (qGray(image.pixel(x, y)) < 110) {
            return true;
        }
    }
    return false;
}

// The first inked column at or right of `from` in the band, or -1.
int FirstInk(const QImage& image, int from, int top, int bottom) {
    for (int x = std::max(from, 0); x < image.width(); ++x) {
        if (Inked(image, x, top, bottom)) {
            return x;
        }
    }
    return -1;
}

// Where the words drawn in `image` start: inked runs separated by more than
// `gap` blank columns.
std::vector<int> WordStarts(const QImage& image, int gap) {
    std::vector<int> starts;
    int blank = gap + 1;
    for (int x = 0; x < image.width(); ++x) {
        if (Inked(image, x, 0, image.height())) {
            if (blank > gap) {
                starts.push_back(x);
            }
            blank = 0;
        } else {
            ++blank;
        }
    }
    return starts;
}

class ListHeadingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::EnsureWindowTestProcess(); }
    void SetUp() override {
        SetDialogs(&dialogs);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The scale ctest asked for is the one drawn in.
        const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                 ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                 : 1.0;
        ASSERT_DOUBLE_EQ(form.devicePixelRatioF(), scale);
    }
    void TearDown() override { SetDialogs(nullptr); }

    QPlainTextEdit* list() { return form.findChild<QPlainTextEdit*>("Text1"); }
    QLabel* heading() { return form.findChild<QLabel*>("Label1"); }

    // Each column's first drawn pixel, in the window's logical pixels, for
    // the heading (row -1) or the list's visible line `row`.
    std::vector<double> headingStarts() {
        const QImage image = heading()->grab().toImage();
        const double ratio = image.devicePixelRatio();
        const int gap = static_cast<int>(heading()->fontMetrics().height() / 3.0 * ratio);
        std::vector<double> starts;
        for (int x : WordStarts(image, gap)) {
            starts.push_back(heading()->mapTo(&form, QPoint()).x() + x / ratio);
        }
        return starts;
    }
    std::vector<double> rowStarts(int row) {
        QWidget* viewport = list()->viewport();
        const QImage image = viewport->grab().toImage();
        const double ratio = image.devicePixelRatio();
        QTextBlock block = list()->cursorForPosition(QPoint(0, 0)).block();
        for (int i = 0; i < row; ++i) {
            block = block.next();
        }
        const QString text = block.text();
        std::vector<double> starts;
        int at = 0;
        for (int column = 0; column < kColumns; ++column) {
            if (column > 0) {
                while (at < text.size() && !IsSeparator(text[at])) {
                    ++at;
                }
                while (at < text.size() && IsSeparator(text[at])) {
                    ++at;
                }
            }
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + at);
            const QRect caret = list()->cursorRect(cursor);
            const int x = FirstInk(image, static_cast<int>(caret.left() * ratio),
                                   static_cast<int>(caret.top() * ratio),
                                   static_cast<int>((caret.bottom() + 1) * ratio));
            starts.push_back(viewport->mapTo(&form, QPoint()).x() + x / ratio);
        }
        return starts;
    }

    testing_support::FakeDialogs dialogs;
    MainWindow form;
};

TEST_F(ListHeadingTest, EachWordStandsOverItsColumn) {
    struct Case {
        const char* what;
        std::function<void()> set;
        QString heading;
    };
    const Case cases[] = {
        {"the sample list as the window opens (tabs)", [] {},
         QStringLiteral("编号      X        Y")},
        {"the sample list after a run (commas)",
         [this] { form.findChild<QPushButton*>("Command1")->click(); },
         QStringLiteral("编号      X        Y")},
        {"blanks",
         [this] {
             list()->setPlainText(QStringLiteral("K12   3500532   437330\nK13   3500386   437366"));
         },
         QStringLiteral("编号      X        Y")},
        {"latitudes and longitudes",
         [this] {
             form.findChild<QRadioButton*>("Option3")->setChecked(true);
             form.findChild<QRadioButton*>("Option3")->setFocus();
             list()->setPlainText(
                 QStringLiteral("P1\t31.625215\t110.341097\n"
                                "P2\t31.623900\t110.341480"));
         },
         QStringLiteral("编号      B        L")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        form.findChild<QPushButton*>("Command1")->setFocus();  // no caret in the list
        ASSERT_EQ(heading()->text(), c.heading) << "the heading's own text is kept";
        QTest::qWait(0);
        const std::vector<double> heading = headingStarts();
        ASSERT_EQ(heading.size(), static_cast<std::size_t>(kColumns));
        for (int row = 0; row < 2; ++row) {
            const std::vector<double> rows = rowStarts(row);
            for (int column = 0; column < kColumns; ++column) {
                // Within two pixels: the letters' and digits' own side bearings.
                EXPECT_NEAR(heading[column], rows[column], 2.0)
                    << "row " << row << ", column " << column;
            }
        }
    }
}

}  // namespace
}  // namespace wayfrel
