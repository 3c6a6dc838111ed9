// The window 多点求转换参数 between any two systems: solved, saved as a
// transformation, and put in force in the main window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "formats/gdal_geoid.h"
#include "geodesy/shift_model.h"
#include "geodesy/transformation.h"
#include "io/saved_store.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/test_application.h"
#include "text/system_spelling.h"
#include "ui/common/dialogs.h"
#include "ui/common_points/common_points_window.h"
#include "ui/common_points/sample_common_points.h"
#include "ui/main/main_window.h"

namespace wayfrel {
namespace {

using samples::Fixed;
using samples::kSampleSeven;
using samples::SampleCommonPointLines;
using Window = CommonPointsWindow;

// A BJ-54 → CGCS2000 datum change in 3° zone 38, the two sides made exactly
// by the direct seven parameters (to 0.1 mm as typed), the target's height
// the shifted point's own.
const SevenParameters kDatumChange{24.1, -131.2, -58.7, -1.9, 2.4, -3.3, -4.6};

std::vector<std::string> DatumChangeLines(int count) {
    Transformation made;
    made.source = ParseSystemSpelling("bj54:zone3=38");
    made.target = ParseSystemSpelling("cgcs2000:zone3=38");
    made.direct = kDatumChange;
    const SystemProjection source(made.source);
    const SystemProjection target(made.target);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const SystemPoint from{3480000.0 + 11000.0 * ((i * 7) % 5) + 900.0 * (i % 3),
                               38420000.0 + 9000.0 * ((i * 3) % 4) - 700.0 * (i % 2),
                               40.0 + 13.0 * i};
        const SystemPoint to = target.FromGeodetic(target.FromEarthCentred(
            BursaWolfForward(source.ToEarthCentred(source.ToGeodetic(from)), kDatumChange)));
        std::string line = "D";
        line += std::to_string(i + 1);
        for (const double value : {from.x, from.y, from.h, to.x, to.y, to.h}) {
            line += '\t';
            line += Fixed(value, 4);
        }
        lines.push_back(line);
    }
    return lines;
}

class CommonPointsSystemsTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::EnsureWindowTestProcess(); }
    void SetUp() override {
        SetDialogs(&dialogs_);
        window_.show();
    }
    void TearDown() override { SetDialogs(nullptr); }

    template <typename T>
    T* child(const char* name) {
        T* widget = window_.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QTableWidget& table() { return *child<QTableWidget>("table"); }
    QString heading(int column) { return table().horizontalHeaderItem(column)->text(); }
    void choose(const char* box, const QString& entry) {
        QComboBox* combo = child<QComboBox>(box);
        const int index = combo->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        combo->setCurrentIndex(index);
    }
    void paste(const std::vector<std::string>& lines) {
        QString text;
        for (const std::string& line : lines) {
            text += QString::fromStdString(line) + "\n";
        }
        window_.pasteText(text, 0, Window::kName);
    }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }

    testing_support::FakeDialogs dialogs_;
    Window window_;
};

TEST_F(CommonPointsSystemsTest, TwoPlaneSystemsAreSolvedAndSavedAsATransformation) {
    // Today's sides first: the datum option and Lo against WGS-84.
    EXPECT_EQ(heading(Window::kX), "X");
    EXPECT_EQ(heading(Window::kH84), "H84");
    choose("sourceSystem", "bj54:zone3=38");
    choose("targetSystem", "cgcs2000:zone3=38");
    EXPECT_FALSE(child<QGroupBox>("datumBox")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("loEdit")->isEnabled());
    const QStringList expected = {"源X", "源Y", "源H", "目标X", "目标Y", "目标H"};
    for (int column = Window::kX; column <= Window::kH84; ++column) {
        EXPECT_EQ(heading(column), expected[column - Window::kX]);
    }

    paste(DatumChangeLines(7));
    child<QRadioButton>("model7")->setChecked(true);
    click("computeButton");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join('\n').toStdString();
    for (int row = 0; row < 7; ++row) {
        for (int column = Window::kNorth; column <= Window::kHorizontal; ++column) {
            EXPECT_LE(std::abs(table().item(row, column)->text().toDouble()), 0.001)
                << row << "," << column;
        }
    }
    EXPECT_TRUE(window_.resultText().contains("RMS")) << window_.resultText().toStdString();
    // The transformation can be put in force in the main window too.
    EXPECT_TRUE(child<QPushButton>("applyButton")->isEnabled());

    // Saved under the name typed, as `solve --save` keeps it.
    click("saveTransformationButton");
    EXPECT_TRUE(dialogs_.messages.last().contains("转换名称"));
    child<QLineEdit>("transformationNameEdit")->setText("旧档案到2000");
    click("saveTransformationButton");
    const Transformation saved = LoadSavedTransformation("旧档案到2000");
    EXPECT_EQ(PrintSystemSpelling(saved.source), "bj54:zone3=38");
    EXPECT_EQ(PrintSystemSpelling(saved.target), "cgcs2000:zone3=38");
    ASSERT_TRUE(saved.direct.has_value());
    // The saved transformation takes every point where the target has it.
    const Transformer solved(saved);
    for (int row = 0; row < 7; ++row) {
        const SystemPoint to = solved.Convert({table().item(row, Window::kX)->text().toDouble(),
                                               table().item(row, Window::kY)->text().toDouble(),
                                               table().item(row, Window::kH)->text().toDouble()});
        EXPECT_NEAR(to.x, table().item(row, Window::kB)->text().toDouble(), 0.001) << row;
        EXPECT_NEAR(to.y, table().item(row, Window::kL)->text().toDouble(), 0.001) << row;
    }
    EXPECT_TRUE(
        child<QPlainTextEdit>("resultText")->toPlainText().contains("已保存为转换“旧档案到2000”"));

    // Three parameters and a point left out: solved again, its residuals shown.
    child<QRadioButton>("model3")->setChecked(true);
    table().item(2, Window::kUse)->setCheckState(Qt::Unchecked);
    click("computeButton");
    EXPECT_FALSE(table().item(2, Window::kNorth)->text().isEmpty());
    EXPECT_TRUE(window_.resultText().contains("参与计算 6 点"))
        << window_.resultText().toStdString();
    EXPECT_TRUE(window_.resultText().contains("D3：未参与解算"));

    // A side that does not read names its row.
    table().item(1, Window::kL)->setText("abc");
    click("computeButton");
    EXPECT_TRUE(dialogs_.messages.last().startsWith("第2行“D2”"))
        << dialogs_.messages.last().toStdString();
}

TEST_F(CommonPointsSystemsTest, AChosenSystemAgainstWgs84IsPutInForceInTheMainWindow) {
    MainWindow main;
    QObject::connect(&window_, &Window::systemApplyRequested, &main, &MainWindow::applySystem);
    choose("sourceSystem", "bj54:lo=111");
    EXPECT_EQ(heading(Window::kB), "目标B");
    paste(SampleCommonPointLines(6, kSampleSeven));
    child<QRadioButton>("model7")->setChecked(true);
    click("computeButton");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join('\n').toStdString();
    ASSERT_TRUE(child<QPushButton>("applyButton")->isEnabled());
    click("applyButton");
    const ConversionSettings settings = main.settings();
    ASSERT_TRUE(settings.system.has_value());
    EXPECT_EQ(settings.system->projection->centralMeridian, 111.0);
    EXPECT_NEAR(settings.system->toWgs84.dx, kSampleSeven.dx, 0.01);
    EXPECT_NEAR(settings.system->toWgs84.rz, kSampleSeven.rz, 0.001);
    EXPECT_NEAR(settings.system->toWgs84.ppm, kSampleSeven.ppm, 0.001);
    EXPECT_FALSE(main.findChild<QRadioButton*>("Option1")->isEnabled());
}

// GPS points of a site whose local grid is CGCS2000's 3° zone 38 turned by
// 40″ and moved a few metres about the site, and whose local heights are
// ellipsoidal heights less a tilted anomaly; GPS is CGCS2000 after a small
// seven-parameter shift. Lines "name,B,L,h,x,y,H".
std::vector<std::string> SiteLines() {
    const SystemProjection gps(StandardSystem(Datum::kWgs84));
    const SystemProjection grid(ParseSystemSpelling("cgcs2000:zone3=38"));
    const SevenParameters toGrid{0.31, -0.42, 0.27, 0.012, -0.009, 0.015, 0.35};
    const double centreX = 3500000.0, centreY = 500000.0;
    const double angle = 40.0 / 206264.80624709636, scale = 1.0 + 18e-6;
    std::vector<std::string> lines;
    for (int i = 0; i < 7; ++i) {
        const GeodeticPoint point{31.58 + 0.011 * ((i * 3) % 5), 114.07 + 0.013 * ((i * 2) % 7),
                                  40.0 + 6.0 * i};
        const GeodeticPoint onGrid =
            grid.FromEarthCentred(BursaWolfForward(gps.ToEarthCentred(point), toGrid));
        SystemPoint national = grid.FromGeodetic(onGrid);
        national.y -= 38e6;  // the grid without its zone number
        const double dx = national.x - centreX, dy = national.y - centreY;
        const double x = centreX + 4.2 + scale * (dx * std::cos(angle) - dy * std::sin(angle));
        const double y = centreY - 3.1 + scale * (dx * std::sin(angle) + dy * std::cos(angle));
        const double zeta = -12.5 + 2e-5 * dx - 1e-5 * dy;
        std::string line = "S";
        line += std::to_string(i + 1);
        for (const std::string& field :
             {Fixed(point.latitude, 10), Fixed(point.longitude, 10), Fixed(point.height, 4),
              Fixed(x, 4), Fixed(y, 4), Fixed(onGrid.height - zeta, 4)}) {
            line += ',';
            line += field;
        }
        lines.push_back(line);
    }
    return lines;
}

TEST_F(CommonPointsSystemsTest, FourAndSevenPlusFourWithAHeightPlaneAreSolvedAndPutInForce) {
    MainWindow main;
    QObject::connect(&window_, &Window::transformationApplyRequested, &main,
                     &MainWindow::applyTransformation);
    choose("sourceSystem", "wgs84");
    choose("targetSystem", "cgcs2000:zone3=38");
    child<QRadioButton>("model4")->setChecked(true);
    child<QComboBox>("heightFitCombo")->setCurrentIndex(2);  // 平面
    const QStringList expected = {"源B", "源L", "源H", "本地x", "本地y", "本地H"};
    for (int column = Window::kX; column <= Window::kH84; ++column) {
        EXPECT_EQ(heading(column), expected[column - Window::kX]);
    }

    // Four parameters from the site's five control points (a file).
    dialogs_.nextOpenPath = QStringLiteral(WAYFREL_FIXTURES_DIR "/commands/site-gps.txt");
    click("loadButton");
    click("computeButton");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join('\n').toStdString();
    EXPECT_TRUE(window_.resultText().contains("四参数：x0=")) << window_.resultText().toStdString();
    for (int row = 0; row < 5; ++row) {
        EXPECT_FALSE(table().item(row, Window::kUp)->text().isEmpty()) << row;
        EXPECT_LT(std::abs(table().item(row, Window::kHorizontal)->text().toDouble()), 0.05);
    }
    // In force in the main window: the local grid's points go back to GPS.
    click("applyButton");
    ASSERT_TRUE(main.settings().transformation.has_value());
    EXPECT_TRUE(main.settings().transformation->local.plane.has_value());
    EXPECT_TRUE(main.settings().transformation->local.height.has_value());
    auto* strip = main.findChild<QLabel*>("TransformationText");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->text().startsWith("转换生效：")) << strip->text().toStdString();
    EXPECT_TRUE(strip->text().contains("四参数")) << strip->text().toStdString();
    EXPECT_TRUE(strip->text().contains("高程拟合（平面）"));
    EXPECT_FALSE(main.findChild<QLineEdit*>("Text3")->isEnabled());
    main.findChild<QPlainTextEdit*>("Text1")->setPlainText("K1,2343.012,48671.580,33.281");
    QTest::mouseClick(main.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    const QString document = main.findChild<QPlainTextEdit*>("Text2")->toPlainText();
    // K1 is at 31.5873241, 114.0921855 within the fit's centimetre residual.
    EXPECT_TRUE(document.contains("<wpt lat=\"31.587324\" lon=\"114.09218"))
        << document.left(600).toStdString();

    // 7+4 with the height plane on a site whose grid is the national one
    // turned: everything comes back to the millimetre.
    table().setRowCount(0);
    QString site;
    for (const std::string& line : SiteLines()) {
        site += QString::fromStdString(line) + "\n";
    }
    window_.pasteText(site, 0, Window::kName);
    child<QRadioButton>("model74")->setChecked(true);
    EXPECT_EQ(heading(Window::kB), "本地x");
    click("computeButton");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join('\n').toStdString();
    for (int row = 0; row < 7; ++row) {
        EXPECT_LE(std::abs(table().item(row, Window::kHorizontal)->text().toDouble()), 0.001)
            << row;
        EXPECT_LE(std::abs(table().item(row, Window::kUp)->text().toDouble()), 0.001) << row;
    }
    click("applyButton");
    ASSERT_TRUE(main.settings().transformation.has_value());
    EXPECT_TRUE(main.settings().transformation->direct.has_value());
    EXPECT_TRUE(main.findChild<QLabel*>("TransformationText")->text().contains("七参数"));
    // A shift applied from today's sides takes its place.
    main.applyShift(Shift{Datum::kBeijing1954, {-6, -110, -48, 0, 0, 0, 0}});
    EXPECT_FALSE(main.settings().transformation.has_value());
    click("applyButton");
    ASSERT_TRUE(main.settings().transformation.has_value());
    // Taken away again: the datum options and Lo are in force.
    QTest::mouseClick(main.findChild<QPushButton*>("RemoveTransformation"), Qt::LeftButton);
    EXPECT_FALSE(main.settings().transformation.has_value());
    EXPECT_TRUE(main.findChild<QLineEdit*>("Text3")->isEnabled());
}

// A grid file of the user's under the height fit: picked, checked (one that
// is no grid is refused saying so, and the fit goes on without a model),
// solved over and put in force by its path, whose heights the main window
// then calls normal heights.
TEST_F(CommonPointsSystemsTest, AGridFileOfTheUsersLiesUnderTheHeightFit) {
    // A 3 × 3 GTX over the site (31–32°N, 114–115°E, 0.5° apart), written
    // as the format is: big-endian south, west, steps, rows, columns, values.
    InstallGeoidFiles();  // as the program does at start
    QTemporaryDir folder;
    const QString grid = folder.filePath("site.gtx");
    {
        QFile file(grid);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        out.setByteOrder(QDataStream::BigEndian);
        out.setFloatingPointPrecision(QDataStream::DoublePrecision);
        out << 31.0 << 114.0 << 0.5 << 0.5 << qint32(3) << qint32(3);
        out.setFloatingPointPrecision(QDataStream::SinglePrecision);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                out << float(-10.0 + 0.5 * row + 0.25 * column);
            }
        }
    }
    MainWindow main;
    QObject::connect(&window_, &Window::transformationApplyRequested, &main,
                     &MainWindow::applyTransformation);
    choose("sourceSystem", "wgs84");
    choose("targetSystem", "cgcs2000:zone3=38");
    child<QRadioButton>("model4")->setChecked(true);
    QComboBox* fit = child<QComboBox>("heightFitCombo");
    const auto pick = [&](const QString& path) {
        dialogs_.nextOpenPath = path;
        fit->setCurrentIndex(10);  // 格网文件+平面…
        emit fit->activated(10);
    };
    pick(QString());  // cancelled
    EXPECT_EQ(fit->currentIndex(), 2);
    pick(QStringLiteral(WAYFREL_FIXTURES_DIR "/geoid/make_fixtures.py"));
    ASSERT_EQ(dialogs_.messages.size(), 1);
    EXPECT_TRUE(dialogs_.messages[0].contains("不是可读的格网"))
        << dialogs_.messages[0].toStdString();
    EXPECT_EQ(fit->currentIndex(), 2);
    dialogs_.messages.clear();
    pick(grid);
    EXPECT_EQ(fit->currentIndex(), 10);
    EXPECT_EQ(fit->currentText(), "site.gtx+平面");

    dialogs_.nextOpenPath = QStringLiteral(WAYFREL_FIXTURES_DIR "/commands/site-gps.txt");
    click("loadButton");
    click("computeButton");
    ASSERT_TRUE(dialogs_.messages.isEmpty()) << dialogs_.messages.join('\n').toStdString();
    click("applyButton");
    ASSERT_TRUE(main.settings().transformation.has_value());
    EXPECT_EQ(main.settings().transformation->local.geoid.spelling, grid.toStdString());
    EXPECT_EQ(main.findChild<QLabel*>("heightKindLabel")->text(), QStringLiteral("正常高"));
}

}  // namespace
}  // namespace wayfrel
