/*
 * Tests the load, save and text form of the conversion settings against a temporary configuration
 * folder. The fixture points XDG_CONFIG_HOME at a fresh QTemporaryDir, so ConversionSettingsPath()
 * resolves there and each test starts with no wayfrel.ini. Some tests write hand-made INI bytes
 * with WriteFile and then load them. Others round-trip settings through SaveConversionSettings and
 * LoadConversionSettings, or compare ConversionSettingsText with the exact expected text.
 */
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
        // Must run before any call to ConversionSettingsPath, so every load and save in the test
        // lands in the temporary folder and never in the user's own configuration.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    static void WriteFile(const QByteArray& bytes) {
        // Makes the settings folder first, because QFile only creates the file and not its missing
        // parents.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ConversionSettingsPath()).absolutePath()));
        QFile file(ConversionSettingsPath());
        // WriteOnly truncates, so a second WriteFile in one test replaces the whole file rather
        // than adding to it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

  private:
    QTemporaryDir config_;
};

TEST_F(SettingsStoreTest, FirstStartHasEachDatumsOwnDefaults) {
    const ConversionSettings settings = LoadConversionSettings();
    EXPECT_EQ(settings, DefaultConversionSettings());
    EXPECT_EQ(settings.datum, Datum::kBeijing1954);
    EXPECT_EQ(settings.lo, "111");
    EXPECT_EQ(settings.h, "2600");
    EXPECT_EQ(settings.shifts[0], (TypedShift{"-6", "-110", "-48"}));
    EXPECT_EQ(settings.shifts[1], (TypedShift{"-6", "-110", "-48"}));
    EXPECT_EQ(settings.shifts[2], (TypedShift{"0", "0", "0"}));
    EXPECT_EQ(settings.meridian, MeridianChoice::kLo);
    EXPECT_FALSE(settings.zonePrefix);
    // Loading with no file present must not create one; only a save writes the file.
    EXPECT_FALSE(QFileInfo::exists(ConversionSettingsPath()));
}

TEST_F(SettingsStoreTest, LivesBesideTheCalculatorsFile) {
    EXPECT_EQ(QFileInfo(ConversionSettingsPath()).absolutePath(),
              QFileInfo(FieldStorePath()).absolutePath());
    EXPECT_EQ(QFileInfo(ConversionSettingsPath()).fileName(), "wayfrel.ini");
}

// Whatever a box can hold comes back exactly: separators QSettings would split
// or cut at, quotes, backslashes, Chinese, a leading "@", blanks, nothing.
TEST_F(SettingsStoreTest, EveryTextComesBackUnchanged) {
    // The empty string and the padded "  7  " check that nothing is trimmed or turned into a
    // missing value on the way back.
    const QString awkward[] = {
        "1,5", "a;b", "say \"hi\"", "C:\\dir\\x", "北京-54", "@Variant(1)", "  7  ",
        "",    "x=y", "#3",         "[54]",       "\\n",     "tab\there",
    };
    for (const QString& text : awkward) {
        // Each round starts from the defaults, so one awkward text cannot leak into the next
        // round's comparison.
        ConversionSettings settings = DefaultConversionSettings();
        const std::string typed = text.toStdString();
        settings.datum = Datum::kCgcs2000;
        settings.lo = typed;
        // The appended "h" makes H differ from Lo, so a load that swapped the two keys would fail.
        settings.h = typed + "h";
        settings.shifts[1] = {typed, "-1", typed};
        settings.shifts[2].dz = typed;
        // The datum, meridian and zonePrefix are set away from their defaults, so the round trip
        // also proves that non-default choices are read back.
        settings.meridian = MeridianChoice::kZone6;
        settings.zonePrefix = true;
        QString error;
        ASSERT_TRUE(SaveConversionSettings(settings, &error)) << error.toStdString();
        EXPECT_EQ(LoadConversionSettings(), settings) << text.toStdString();
    }
}

TEST_F(SettingsStoreTest, WritesOneSectionForTheWindowAndOnePerDatum) {
    ConversionSettings settings = DefaultConversionSettings();
    settings.datum = Datum::kXian1980;
    settings.meridian = MeridianChoice::kZone3;
    // Text values are quoted and meridian is written as the bare number 3 for kZone3. With no
    // transformation or seven parameters in force, no [transformation] or [seven] section appears.
    EXPECT_EQ(ConversionSettingsText(settings),
              "[window]\ndatum=\"80\"\nLo=\"111\"\nH=\"2600\"\nmeridian=3\nzonePrefix=false\n"
              "\n[54]\ndx=\"-6\"\ndy=\"-110\"\ndz=\"-48\"\n"
              "\n[80]\ndx=\"-6\"\ndy=\"-110\"\ndz=\"-48\"\n"
              "\n[2000]\ndx=\"0\"\ndy=\"0\"\ndz=\"0\"\n");
}

// A hand-edited or older file: what is missing or makes no sense keeps its
// default, what is there counts.
TEST_F(SettingsStoreTest, MissingOrUnknownValuesKeepTheirDefaults) {
    // Here datum=99 and meridian=7 are unknown and keep their defaults, while H and both [2000]
    // values are taken. The unquoted dy=1,5 is still expected back whole as "1,5".
    WriteFile("[window]\ndatum=99\nH=100\nmeridian=7\n[2000]\ndx=1.5\ndy=1,5\n");
    ConversionSettings expected = DefaultConversionSettings();
    expected.h = "100";
    expected.shifts[2].dx = "1.5";
    expected.shifts[2].dy = "1,5";
    EXPECT_EQ(LoadConversionSettings(), expected);

    WriteFile("[window]\ndatum=84\n");
    EXPECT_EQ(LoadConversionSettings().datum, Datum::kWgs84);
}

// Seven parameters are kept whole, beside (never in place of) their datum's
// own three; a [seven] section missing a value is dropped as a whole.
TEST_F(SettingsStoreTest, SevenParametersComeBackWholeOrNotAtAll) {
    ConversionSettings settings = DefaultConversionSettings();
    settings.solvedShift =
        Shift{Datum::kXian1980, {-15.207, -120.401, -40.595, 1.2, -0.8, 2.1, 3.5}};
    const std::string text = ConversionSettingsText(settings);
    // The datum's own three-parameter shift in [80] stays at its defaults even though the seven
    // parameters also name datum 80.
    EXPECT_NE(text.find("\n[80]\ndx=\"-6\"\ndy=\"-110\"\ndz=\"-48\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n[seven]\ndatum=\"80\"\ndx=\"-15.207\"\ndy=\"-120.401\"\n"
                        "dz=\"-40.595\"\nrx=\"1.2\"\nry=\"-0.8\"\nrz=\"2.1\"\nppm=\"3.5\"\n"),
              std::string::npos)
        << text;
    QString error;
    ASSERT_TRUE(SaveConversionSettings(settings, &error)) << error.toStdString();
    EXPECT_EQ(LoadConversionSettings(), settings);

    // A [seven] section without ppm drops the whole section, leaving every field at its default.
    WriteFile("[seven]\ndatum=54\ndx=1\ndy=2\ndz=3\nrx=1\nry=1\nrz=1\n");  // no ppm
    EXPECT_EQ(LoadConversionSettings(), DefaultConversionSettings());
    // Every value is present here, yet a [seven] section for datum 84 is dropped as well.
    WriteFile("[seven]\ndatum=84\ndx=1\ndy=2\ndz=3\nrx=1\nry=1\nrz=1\nppm=1\n");
    EXPECT_EQ(LoadConversionSettings(), DefaultConversionSettings());
}

TEST_F(SettingsStoreTest, UnwritableFolderIsReportedAndChangesNothing) {
    // A file where the folder should be: the folder cannot be made.
    const QString folder = QFileInfo(ConversionSettingsPath()).absolutePath();
    // Makes only the parent of the settings folder. The empty file opened next then takes the
    // folder's name, so mkpath inside SaveConversionSettings cannot succeed.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(SaveConversionSettings(DefaultConversionSettings(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The failed save leaves no file behind, so a load still yields the defaults.
    EXPECT_EQ(LoadConversionSettings(), DefaultConversionSettings());
}

}  // namespace
}  // namespace wayfrel
