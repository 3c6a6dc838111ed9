#include "settings_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "io/field_store.h"

namespace wayfrel {
namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    static void WriteFile(const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(WindowSettingsPath()).absolutePath()));
        QFile file(WindowSettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

  private:
    QTemporaryDir config_;
};

TEST_F(SettingsStoreTest, FirstStartHasEachDatumsOwnDefaults) {
    const WindowSettings settings = LoadWindowSettings();
    EXPECT_EQ(settings, DefaultWindowSettings());
    EXPECT_EQ(settings.datum, "54");
    EXPECT_EQ(settings.lo, "111");
    EXPECT_EQ(settings.h, "2600");
    EXPECT_EQ(settings.shifts[0], (ShiftFieldTexts{"-6", "-110", "-48"}));
    EXPECT_EQ(settings.shifts[1], (ShiftFieldTexts{"-6", "-110", "-48"}));
    EXPECT_EQ(settings.shifts[2], (ShiftFieldTexts{"0", "0", "0"}));
    EXPECT_EQ(settings.meridian, MeridianChoice::LoBox);
    EXPECT_FALSE(settings.zonePrefix);
    EXPECT_FALSE(QFileInfo::exists(WindowSettingsPath()));
}

TEST_F(SettingsStoreTest, LivesBesideTheCalculatorsFile) {
    EXPECT_EQ(QFileInfo(WindowSettingsPath()).absolutePath(),
              QFileInfo(FieldStorePath()).absolutePath());
    EXPECT_EQ(QFileInfo(WindowSettingsPath()).fileName(), "wayfrel.ini");
}

// Whatever a box can hold comes back exactly: separators QSettings would split
// or cut at, quotes, backslashes, Chinese, a leading "@", blanks, nothing.
TEST_F(SettingsStoreTest, EveryTextComesBackUnchanged) {
    const QString awkward[] = {
        "1,5", "a;b", "say \"hi\"", "C:\\dir\\x", "北京-54", "@Variant(1)", "  7  ",
        "",    "x=y", "#3",         "[54]",       "\\n",     "tab\there",
    };
    for (const QString& text : awkward) {
        WindowSettings settings = DefaultWindowSettings();
        settings.datum = "2000";
        settings.lo = text;
        settings.h = text + "h";
        settings.shifts[1] = {text, "-1", text};
        settings.shifts[2].dz = text;
        settings.meridian = MeridianChoice::Zone6;
        settings.zonePrefix = true;
        QString error;
        ASSERT_TRUE(SaveWindowSettings(settings, &error)) << error.toStdString();
        EXPECT_EQ(LoadWindowSettings(), settings) << text.toStdString();
    }
}

TEST_F(SettingsStoreTest, WritesOneSectionForTheWindowAndOnePerDatum) {
    WindowSettings settings = DefaultWindowSettings();
    settings.datum = "80";
    settings.meridian = MeridianChoice::Zone3;
    EXPECT_EQ(WindowSettingsText(settings),
              "[window]\ndatum=\"80\"\nLo=\"111\"\nH=\"2600\"\nmeridian=3\nzonePrefix=false\n"
              "\n[54]\ndx=\"-6\"\ndy=\"-110\"\ndz=\"-48\"\n"
              "\n[80]\ndx=\"-6\"\ndy=\"-110\"\ndz=\"-48\"\n"
              "\n[2000]\ndx=\"0\"\ndy=\"0\"\ndz=\"0\"\n");
}

// A hand-edited or older file: what is missing or makes no sense keeps its
// default, what is there counts.
TEST_F(SettingsStoreTest, MissingOrUnknownValuesKeepTheirDefaults) {
    WriteFile("[window]\ndatum=99\nH=100\nmeridian=7\n[2000]\ndx=1.5\ndy=1,5\n");
    WindowSettings expected = DefaultWindowSettings();
    expected.h = "100";
    expected.shifts[2].dx = "1.5";
    expected.shifts[2].dy = "1,5";
    EXPECT_EQ(LoadWindowSettings(), expected);

    WriteFile("[window]\ndatum=84\n");
    EXPECT_EQ(LoadWindowSettings().datum, "84");
}

TEST_F(SettingsStoreTest, UnwritableFolderIsReportedAndChangesNothing) {
    // A file where the folder should be: the folder cannot be made.
    const QString folder = QFileInfo(WindowSettingsPath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(SaveWindowSettings(DefaultWindowSettings(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(LoadWindowSettings(), DefaultWindowSettings());
}

}  // namespace
}  // namespace wayfrel
