// One path through the windows: one store of saved systems every window
// follows, a transformation in force remembered whole, and the way back of
// 打开GPX文件… one streamed run whatever is in force, its points (with
// heights) left for the export.
#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "geodesy/transformation.h"
#include "io/atomic_writer.h"
#include "io/saved_store.h"
#include "io/settings_store.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/test_application.h"
#include "text/system_spelling.h"
#include "ui/main/gpx_opening.h"
#include "ui/main/main_window.h"
#include "ui/transform/system_editor.h"
#include "ui/transform/transform_window.h"

namespace wayfrel {
namespace {

using testing_support::FakeDialogs;

class OnePathTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::EnsureWindowTestProcess(); }
    void SetUp() override {
        QFile::remove(ConversionSettingsPath());
        SetDialogs(&dialogs);
    }
    void TearDown() override {
        SetDialogs(nullptr);
        QFile::remove(ConversionSettingsPath());
    }
    FakeDialogs dialogs;
};

// A GPS-to-grid transformation with a constant height anomaly of 12.5 m;
// with `local` also four parameters to a local grid.
Transformation SiteTransformation(bool local) {
    Transformation t;
    t.name = local ? "工地网格" : "工地高程";
    t.source = StandardSystem(Datum::kWgs84);
    t.target = ParseSystemSpelling("cgcs2000:zone3=37");
    HeightFit fit;
    fit.kind = HeightFitKind::kConstant;
    fit.coefficients[0] = 12.5;
    fit.hull = {{-1e8, -1e8}, {1e8, -1e8}, {1e8, 1e8}, {-1e8, 1e8}};
    t.local.height = fit;
    if (local) {
        t.local.plane = FourParameters{-3400000.0, -400000.0, 1.5, 3.0};
    }
    return t;
}

// `count` waypoints near 31.5°N 111°E, every third without an elevation.
QByteArray Gpx(int count) {
    QByteArray gpx =
        "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    for (int i = 0; i < count; ++i) {
        char line[160];
        if (i % 3 == 2) {
            std::snprintf(line, sizeof line,
                          "<wpt lat=\"%.7f\" lon=\"%.7f\"><name>W%d</name></wpt>\n",
                          31.5 + i * 1e-5, 111.2 + i * 1e-5, i);
        } else {
            std::snprintf(line, sizeof line,
                          "<wpt lat=\"%.7f\" lon=\"%.7f\"><ele>%d.5</ele><name>W%d</name></wpt>\n",
                          31.5 + i * 1e-5, 111.2 + i * 1e-5, 100 + i % 50, i);
        }
        gpx += line;
    }
    return gpx + "</gpx>\n";
}

// Row 9: a saved system edited in 坐标转换's editor is at once the main
// window's system (it kept the old definition for the session), and a system
// saved there is at once in the main window's list.
TEST_F(OnePathTest, ASystemEditedInOneWindowIsInForceInEveryWindowAtOnce) {
    SaveSystem({"bjx", ParseSystemSpelling("bj54:lo=111,dx=-6,dy=-110,dz=-48")});
    MainWindow form;
    auto* combo = form.findChild<QComboBox*>("systemCombo");
    combo->setCurrentIndex(combo->findText("bjx"));
    ASSERT_EQ(form.settings().system->name, "bjx");
    EXPECT_EQ(form.settings().system->toWgs84.dx, -6.0);
    // The greyed boxes show the values in force.
    EXPECT_EQ(form.findChild<QLineEdit*>("Text3")->text(), "111°");
    EXPECT_EQ(form.findChild<QLineEdit*>("Text4")->text(), "-6");

    TransformWindow transform;
    transform.sourceBox()->setCurrentText("bjx");
    transform.findChild<QPushButton*>("sourceEdit")->click();
    SystemEditor* editor = transform.editor();
    ASSERT_NE(editor, nullptr);  // open, and nothing blocks
    editor->findChild<QLineEdit*>("dxEdit")->setText("78.268");
    editor->findChild<QLineEdit*>("dyEdit")->setText("-94.685");
    editor->findChild<QLineEdit*>("dzEdit")->setText("-57.174");
    editor->acceptFields();
    ASSERT_EQ(editor->result(), QDialog::Accepted)
        << editor->findChild<QLabel*>("errorLabel")->text().toStdString();
    ASSERT_TRUE(form.settings().system.has_value());
    EXPECT_EQ(form.settings().system->name, "bjx");
    EXPECT_EQ(form.settings().system->toWgs84.dx, 78.268);
    EXPECT_EQ(form.settings().system->toWgs84.dz, -57.174);
    EXPECT_EQ(form.findChild<QLineEdit*>("Text4")->text(), "78.268");
    EXPECT_FALSE(form.findChild<QLineEdit*>("Text4")->isEnabled());

    // A new system saved in 坐标转换 is listed in the main window at once.
    transform.findChild<QPushButton*>("targetEdit")->click();
    ASSERT_NE(transform.editor(), nullptr);
    transform.editor()->findChild<QLineEdit*>("nameEdit")->setText("新测区");
    transform.editor()->acceptFields();
    EXPECT_GE(combo->findText("新测区"), 0);
    EXPECT_EQ(form.settings().system->name, "bjx");  // the choice stays

    // Back to the built-in systems: the typed values come back to the boxes.
    combo->setCurrentIndex(0);
    EXPECT_EQ(form.findChild<QLineEdit*>("Text3")->text(), "111");
    EXPECT_EQ(form.findChild<QLineEdit*>("Text4")->text(), "-6");
    EXPECT_TRUE(form.findChild<QLineEdit*>("Text4")->isEnabled());
    EXPECT_EQ(form.settings().typedShift().dy, "-110");
}

// Row 10: a transformation in force comes back whole after a restart, shown
// in the strip and in 坐标系; one that no longer reads is dropped with a
// message that says so.
TEST_F(OnePathTest, ATransformationInForceComesBackWholeOrIsDroppedWithAMessage) {
    const Transformation site = SiteTransformation(true);
    {
        MainWindow form;
        ASSERT_TRUE(form.applyTransformation(site));
        auto* combo = form.findChild<QComboBox*>("systemCombo");
        EXPECT_EQ(combo->currentText(), "转换：工地网格");
        EXPECT_FALSE(combo->isEnabled());
        EXPECT_EQ(form.findChild<QLineEdit*>("Text3")->text(), "111°");
        EXPECT_EQ(form.settings().lo, "111");  // the typed Lo waits behind
        ASSERT_TRUE(SaveConversionSettings(form.settings()));
    }
    {
        MainWindow reopened;
        ASSERT_TRUE(reopened.settings().transformation.has_value());
        EXPECT_EQ(*reopened.settings().transformation, site);  // every digit
        auto* strip = reopened.findChild<QLabel*>("TransformationText");
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->text().startsWith("转换生效：工地网格")) << strip->text().toStdString();
        EXPECT_EQ(reopened.findChild<QComboBox*>("systemCombo")->currentText(), "转换：工地网格");
        EXPECT_FALSE(reopened.findChild<QLineEdit*>("Text3")->isEnabled());
        // Taken away: the built-in systems with the typed values again.
        reopened.findChild<QPushButton*>("RemoveTransformation")->click();
        EXPECT_EQ(reopened.findChild<QComboBox*>("systemCombo")->currentIndex(), 0);
        EXPECT_TRUE(reopened.findChild<QComboBox*>("systemCombo")->isEnabled());
        EXPECT_EQ(reopened.findChild<QLineEdit*>("Text3")->text(), "111");
    }
    // A stored transformation that does not read: dropped, and said so.
    QString error;
    ASSERT_TRUE(WriteFileAtomically(
        ConversionSettingsPath(),
        "[transformation]\nfile=\"[transformation]\\nname=x\\nfrom=wgs84\\nbogus=1\\n\"\n",
        &error));
    QString dropped;
    EXPECT_FALSE(LoadConversionSettings(&dropped).transformation.has_value());
    EXPECT_TRUE(dropped.contains("上次生效的转换无法恢复")) << dropped.toStdString();
    MainWindow dropping;
    EXPECT_FALSE(dropping.settings().transformation.has_value());
    EXPECT_TRUE(dropping.findChild<QPlainTextEdit*>("Text2")->toPlainText().startsWith(
        "上次生效的转换无法恢复"));
}

// Row 11: whatever is in force, 打开GPX文件… reads the file piece by piece
// with progress and 取消, and gives what a whole read gives.
TEST_F(OnePathTest, EveryWayBackBranchStreamsWithProgressAndCancel) {
    const QByteArray gpx = Gpx(8000);  // over 512 KiB: several pieces
    ASSERT_GT(gpx.size(), 2 * (256 << 10));
    struct Branch {
        const char* name;
        ConversionSettings settings;
    };
    std::vector<Branch> branches;
    branches.push_back({"built-in", DefaultConversionSettings()});
    branches.push_back({"wgs84", DefaultConversionSettings()});
    branches.back().settings.datum = Datum::kWgs84;
    branches.push_back({"saved system", DefaultConversionSettings()});
    branches.back().settings.system = ParseSystemSpelling("cgcs2000:lo=111,h0=600");
    branches.back().settings.system->name = "城建";
    branches.push_back({"transformation", DefaultConversionSettings()});
    branches.back().settings.transformation = SiteTransformation(false);
    branches.push_back({"local grid", DefaultConversionSettings()});
    branches.back().settings.transformation = SiteTransformation(true);
    for (const Branch& branch : branches) {
        SCOPED_TRACE(branch.name);
        const GpxOpening whole = OpenGpxForList(gpx, "big.gpx", branch.settings);
        ASSERT_TRUE(whole.error.isEmpty()) << whole.error.toStdString();
        QBuffer file;
        file.setData(gpx);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        int steps = 0;
        const GpxOpening streamed =
            OpenGpxFileForList(file, "big.gpx", branch.settings, [&](qint64 done, qint64 total) {
                EXPECT_LE(done, total);
                ++steps;
                return true;
            });
        ASSERT_TRUE(streamed.error.isEmpty()) << streamed.error.toStdString();
        EXPECT_GE(steps, 3);
        EXPECT_EQ(streamed.listText, whole.listText);
        ASSERT_TRUE(streamed.wayBack && whole.wayBack);
        ASSERT_EQ(streamed.wayBack->points.size(), 8000u);
        EXPECT_EQ(streamed.wayBack->points.back().h, whole.wayBack->points.back().h);
        EXPECT_EQ(streamed.listText.count(QLatin1Char(0x0a)), 8000);

        QBuffer again;
        again.setData(gpx);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        const GpxOpening cancelled = OpenGpxFileForList(again, "big.gpx", branch.settings,
                                                        [](qint64, qint64) { return false; });
        EXPECT_TRUE(cancelled.cancelled);
        EXPECT_TRUE(cancelled.listText.isEmpty());
    }
}

// Row 16: every branch leaves its points behind for 导出换算回的平面坐标…,
// with heights: through a transformation H = h − ζ; a local grid (four
// parameters) has no system a GIS file knows and is refused by name.
TEST_F(OnePathTest, EveryWayBackBranchLeavesItsPointsWithHeightsForTheExport) {
    const Transformation site = SiteTransformation(false);
    ConversionSettings settings = DefaultConversionSettings();
    settings.transformation = site;
    const QByteArray gpx = Gpx(3);
    const GpxOpening opening = OpenGpxForList(gpx, "t.gpx", settings);
    ASSERT_TRUE(opening.error.isEmpty()) << opening.error.toStdString();
    ASSERT_TRUE(opening.wayBack);
    ASSERT_EQ(opening.wayBack->points.size(), 3u);
    const Transformer chain(site);
    const SystemPoint first = chain.Convert({31.5, 111.2, 100.5});
    EXPECT_EQ(opening.wayBack->points[0].x, first.x);
    EXPECT_EQ(opening.wayBack->points[0].h, first.h);
    const Transformer noFit(Transformation{{}, site.source, site.target, {}, {}});
    EXPECT_NEAR(opening.wayBack->points[0].h, noFit.Convert({31.5, 111.2, 100.5}).h - 12.5, 1e-6);
    // The third has no elevation: H's 2600 m.
    const SystemPoint third = chain.Convert({31.5 + 2e-5, 111.2 + 2e-5, 2600.0});
    EXPECT_NEAR(opening.wayBack->points[2].h, third.h, 1e-6);

    QTemporaryDir folder;
    QFile file(folder.filePath("t.gpx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gpx);
    file.close();
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local);
        dialogs.messages.clear();
        MainWindow form;
        ASSERT_TRUE(form.applyTransformation(SiteTransformation(local)));
        dialogs.nextOpenPath = file.fileName();
        form.findChild<QAction*>("actionOpenGpx")->trigger();
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
        const QString out = folder.filePath(local ? "local.geojson" : "site.geojson");
        dialogs.nextPath = out;
        dialogs.nextFilter = QStringLiteral("GeoJSON (*.geojson)");
        form.findChild<QAction*>("actionExportWayBack")->trigger();
        if (local) {
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_TRUE(dialogs.messages[0].contains("本地坐标系"))
                << dialogs.messages[0].toStdString();
            EXPECT_FALSE(QFile::exists(out));
        } else {
            ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
            QFile written(out);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_TRUE(written.readAll().contains("W0"));
        }
    }
}

}  // namespace
}  // namespace wayfrel
