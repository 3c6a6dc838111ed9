// The main menu's other files: sheets into the list box, WGS-84 sheets and GIS
// layers through the way back, and the way back's points out through GDAL
// (read back by ogrinfo).
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "io/settings_store.h"
#include "run/conversion_settings.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/test_application.h"
#include "ui/main/main_window.h"

namespace wayfrel {
namespace {

using testing_support::FakeDialogs;

class MainMenuFilesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing_support::EnsureWindowTestProcess(); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile::remove(ConversionSettingsPath());
        SetDialogs(&dialogs);
        form = std::make_unique<MainWindow>();
    }
    void TearDown() override {
        form.reset();
        SetDialogs(nullptr);
    }

    void useDatum(Datum datum) {
        ConversionSettings settings = form->settings();
        settings.datum = datum;
        form->showSettings(settings);
    }
    QString write(const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    void trigger(const char* action, const QString& path) {
        dialogs.nextOpenPath = path;
        dialogs.nextPath = path;
        form->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
    QString listText() { return form->findChild<QPlainTextEdit*>("Text1")->toPlainText(); }
    static std::string Ogrinfo(const QString& path) {
        QProcess ogrinfo;
        ogrinfo.start(QStringLiteral("ogrinfo"),
                      {QStringLiteral("-ro"), QStringLiteral("-al"), path});
        EXPECT_TRUE(ogrinfo.waitForFinished(60000));
        return ogrinfo.readAllStandardOutput().toStdString();
    }

    FakeDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> form;
};

// 打开点列表… reads a sheet by its headings (any order) as the list's
// name,X,Y; a CSV file without a heading stays the list it is; a bad cell
// names the sheet, row and column and leaves the list alone.
TEST_F(MainMenuFilesTest, SheetsOpenIntoTheListByTheirHeadings) {
    const struct {
        const char* file;
        QByteArray bytes;
        Datum datum;
        QString list;
    } cases[] = {
        {"h.csv", "Y,H,点名,X\n437330,12,4+01,3500532\n437366,,4+02,3500386.5\n",
         Datum::kBeijing1954, "4+01,3500532,437330\n4+02,3500386.5,437366\n"},
        {"g.csv", "经度,纬度,名称\n110.339931,31°37′30.774″,K1\n", Datum::kWgs84,
         "K1,31.625215,110.339931\n"},
        {"l.csv", "4+01 3500532 437330\n", Datum::kBeijing1954, "4+01 3500532 437330\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        useDatum(c.datum);
        trigger("actionOpenList", write(c.file, c.bytes));
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
        if (c.datum == Datum::kWgs84) {
            const QStringList got = listText().trimmed().split(',');
            ASSERT_EQ(got.size(), 3);
            EXPECT_EQ(got[0], "K1");
            EXPECT_NEAR(got[1].toDouble(), 31.625215, 1e-9);
            EXPECT_EQ(got[2], "110.339931");
        } else {
            EXPECT_EQ(listText().trimmed(), c.list.trimmed());
        }
    }
    const QString before = listText();
    trigger("actionOpenList", write("bad.csv", "点名,X,Y\nK1,3500532,43733O\n"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.last(), "bad.csv 第2行 C列：“43733O”不是有效的Y");
    EXPECT_EQ(listText(), before);
}

// 打开GPX文件… also takes WGS-84 points from a sheet (LibreOffice's .xlsx) and
// from a GeoJSON layer, to the plane coordinates a GPX file of the same
// points gives.
TEST_F(MainMenuFilesTest, WgsSheetsAndGisLayersComeBackToThePlane) {
    trigger("actionOpenGpx", QStringLiteral(WAYFREL_FIXTURES_DIR "/libreoffice-points.xlsx"));
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    const QStringList lines = listText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("控制点4+01,3500532.0")) << lines[0].toStdString();
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>("Text2")->toPlainText().contains("读入点 3 个"));

    trigger("actionOpenGpx",
            write("p.geojson", R"({"type":"FeatureCollection","features":[{"type":"Feature",)"
                               R"("properties":{"name":"K1"},"geometry":{"type":"Point",)"
                               R"("coordinates":[110.339931,31.625215]}}]})"));
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(listText().trimmed(), "K1,3500532.017,437330.021");

    trigger("actionOpenGpx",
            write("m.geojson", R"({"type":"FeatureCollection","crs":{"type":"name","properties":)"
                               R"({"name":"urn:ogc:def:crs:EPSG::3857"}},"features":[]})"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.last().contains("不是WGS-84"))
        << dialogs.messages.last().toStdString();
    EXPECT_EQ(listText().trimmed(), "K1,3500532.017,437330.021");
}

// A Shapefile without its .prj opened by 打开GPX文件… is read on the system
// chosen (here BJ-54 on Lo 111 with the window's shift) and the report says
// so: its plane points come back as they are; a point the system cannot take
// is named.
TEST_F(MainMenuFilesTest, ALayerWithoutItsSystemIsReadOnTheChosenOne) {
    const QString source =
        write("plane.geojson", R"({"type":"FeatureCollection","features":[{"type":"Feature",)"
                               R"("properties":{"name":"K1"},"geometry":{"type":"Point",)"
                               R"("coordinates":[437330.021,3500532.017]}}]})");
    QProcess ogr2ogr;
    ogr2ogr.start(QStringLiteral("ogr2ogr"),
                  {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"),
                   dir.filePath("plane.shp"), source});
    ASSERT_TRUE(ogr2ogr.waitForFinished(60000));
    QFile::remove(dir.filePath("plane.prj"));
    ASSERT_TRUE(QFile::exists(dir.filePath("plane.shp")));
    trigger("actionOpenGpx", dir.filePath("plane.shp"));
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(listText().trimmed(), "K1,3500532.017,437330.021");
    const QString report = form->findChild<QPlainTextEdit*>("Text2")->toPlainText();
    EXPECT_TRUE(report.contains("“plane.shp”没有坐标系") && report.contains("按所选坐标系"))
        << report.toStdString();

    useDatum(Datum::kWgs84);  // plane numbers are no latitudes
    trigger("actionOpenGpx", dir.filePath("plane.shp"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.last().contains("plane.shp") &&
                dialogs.messages.last().contains("K1"))
        << dialogs.messages.last().toStdString();
}

// 导出换算回的平面坐标…: nothing before a way back; after one, the points with
// the plane system they were computed on: CGCS2000 without a shift by its
// EPSG code, Beijing-1954 with its shift as TOWGS84 (GDAL places the points
// where Wayfrel's run put them: the GPX's coordinates within 0.1 m).
TEST_F(MainMenuFilesTest, TheWayBackGoesOutWithItsPlaneSystem) {
    trigger("actionExportWayBack", dir.filePath("none.gpkg"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.last().startsWith("请先用“打开GPX文件…”"));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.gpkg")));
    dialogs.messages.clear();

    useDatum(Datum::kCgcs2000);
    trigger("actionOpenGpx", QStringLiteral(WAYFREL_FIXTURES_DIR "/sample-bj54.gpx"));
    const QString first = listText().section('\n', 0, 0);
    dialogs.nextFilter = QStringLiteral("GeoPackage (*.gpkg)");
    trigger("actionExportWayBack", dir.filePath("cgcs.gpkg"));
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(dialogs.askedTitles.last(), "导出换算回的平面坐标");
    std::string listing = Ogrinfo(dir.filePath("cgcs.gpkg"));
    // 111° is a 6° zone's meridian too: EPSG's "CGCS2000 / Gauss-Kruger CM 111E".
    EXPECT_NE(listing.find("PROJCRS[\"CGCS2000 / Gauss-Kruger CM 111E\""), std::string::npos)
        << listing.substr(0, 600);
    EXPECT_NE(listing.find("ID[\"EPSG\","), std::string::npos);
    EXPECT_NE(listing.find("Feature Count: 15"), std::string::npos);
    EXPECT_NE(listing.find("x (Real) = " + first.section(',', 1, 1).toStdString()),
              std::string::npos)
        << first.toStdString();

    useDatum(Datum::kBeijing1954);
    trigger("actionOpenGpx", QStringLiteral(WAYFREL_FIXTURES_DIR "/sample-bj54.gpx"));
    trigger("actionExportWayBack", dir.filePath("bj54.gpkg"));
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    QProcess ogr2ogr;
    ogr2ogr.start(QStringLiteral("ogr2ogr"),
                  {QStringLiteral("-f"), QStringLiteral("CSV"), QStringLiteral("/vsistdout/"),
                   QStringLiteral("-t_srs"), QStringLiteral("EPSG:4326"), QStringLiteral("-lco"),
                   QStringLiteral("GEOMETRY=AS_XY"), dir.filePath("bj54.gpkg")});
    ASSERT_TRUE(ogr2ogr.waitForFinished(60000));
    const QStringList rows = QString::fromUtf8(ogr2ogr.readAllStandardOutput()).split('\n');
    ASSERT_GE(rows.size(), 2);
    // X (longitude), Y (latitude), then the fields: 4+01 lies at the GPX's
    // 31.625215, 110.339931 (0.1 m is about 1e-6°).
    const QStringList row = rows[1].split(',');
    ASSERT_GE(row.size(), 3) << rows[1].toStdString();
    EXPECT_NEAR(row[0].toDouble(), 110.339931, 1.2e-6) << rows[1].toStdString();
    EXPECT_NEAR(row[1].toDouble(), 31.625215, 1.2e-6) << rows[1].toStdString();
}

}  // namespace
}  // namespace wayfrel
