/*
 * Exercises the saved store against a fresh configuration folder for each test. It covers saving,
 * listing and resolving systems and transformations, and exporting and importing a system file. It
 * checks that error messages name a broken file's line and key in both UTF-8 and UTF-16 files, and
 * that anything unusable later is refused with nothing written.
 */
#include "saved_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "text/system_spelling.h"

namespace wayfrel {
namespace {

// Every test gets a configuration folder of its own.
class SavedStore : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        // Set before any store call, so ConfigFolder resolves inside the temporary folder, which
        // home_ removes when the fixture is destroyed.
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    }
    QTemporaryDir home_;
};

TEST_F(SavedStore, SystemsAndTransformationsAreSavedListedAndFound) {
    // The listing is sorted by file name. The resolved spelling prints in its own key order (fn
    // before h0), not the order it was saved in, and the resolved name is the file's.
    SaveSystem({"城建坐标", ParseSystemSpelling("cgcs2000:lo=114,h0=2000,fn=-3000000")});
    SaveSystem({"旧档案", ParseSystemSpelling("bj54:zone3=38")});
    EXPECT_EQ(SavedSystemNames(), (std::vector<std::string>{"城建坐标", "旧档案"}));
    EXPECT_EQ(PrintSystemSpelling(ResolveSystem("城建坐标")),
              "cgcs2000:lo=114,fn=-3000000,h0=2000");
    EXPECT_EQ(ResolveSystem("城建坐标").name, "城建坐标");
    // A datum spelling resolves without any saved file.
    EXPECT_EQ(PrintSystemSpelling(ResolveSystem("xa80:zone6=20")), "xa80:zone6=20");

    Transformation t{"到2000",
                     ResolveSystem("旧档案"),
                     ParseSystemSpelling("cgcs2000:zone3=38"),
                     SevenParameters{1, 2, 3},
                     {}};
    SaveTransformation(t);
    EXPECT_EQ(SavedTransformationNames(), std::vector<std::string>{"到2000"});
    // The seven parameters survive the save and load: the third value given, 3, comes back as dz.
    EXPECT_EQ(LoadSavedTransformation("到2000").direct->dz, 3.0);
}

TEST_F(SavedStore, ExportedFileImportsAndBrokenFilesAreNamed) {
    const QString exported = home_.path() + "/给同事.ini";
    WriteFileAt(exported, SystemFileText({"城建坐标", ParseSystemSpelling("bj54:lo=111")}));
    // An absolute path is not a usable name, so ResolveSystem reads it as a system file.
    EXPECT_EQ(PrintSystemSpelling(ResolveSystem(exported.toStdString())), "bj54:lo=111");
    const SavedSystem imported = ReadSystemFileAt(exported);
    SaveSystem(imported);
    // Saved under the name held inside the file, not the exported file's name.
    EXPECT_EQ(SavedSystemNames(), std::vector<std::string>{"城建坐标"});

    QDir().mkpath(SystemsFolder());
    QFile broken(SystemsFolder() + "/坏.ini");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // k0=2 sits on the third line, so the message must carry the file name, 第3行 and the key.
    broken.write("[system]\nname=坏\ndefinition=bj54:lo=111,k0=2\n");
    broken.close();
    try {
        ResolveSystem("坏");
        ADD_FAILURE();
    } catch (const StoreError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("坏.ini"), std::string::npos) << what;
        EXPECT_NE(what.find("第3行"), std::string::npos) << what;
        EXPECT_NE(what.find("k0"), std::string::npos) << what;
    }
    // The same file saved as UTF-16 (Windows Notepad's "Unicode"): read as
    // what it is, its fault quoted in words, not bytes.
    QFile wide(SystemsFolder() + "/宽.ini");
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    const QString text = QString::fromUtf8("[system]\nname=宽\ndefinition=bj54:lo=111,k0=2\n");
    // The UTF-16 byte-order mark, then the text's UTF-16 code units at two bytes each.
    wide.write("\xFF\xFE");
    wide.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    wide.close();
    try {
        ResolveSystem("宽");
        ADD_FAILURE();
    } catch (const StoreError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("第3行"), std::string::npos) << what;
        EXPECT_NE(what.find("k0"), std::string::npos) << what;
    }
    // Unknown names in either folder, and a name holding a slash, throw StoreError.
    EXPECT_THROW(ResolveSystem("没有这个"), StoreError);
    EXPECT_THROW(LoadSavedTransformation("没有这个"), StoreError);
    EXPECT_THROW(SaveSystem({"a/b", ParseSystemSpelling("bj54")}), StoreError);
}

// What could not be used later is refused when saved, and nothing is written:
// a name a datum's spelling shadows, a shift outside the range it is read with.
TEST_F(SavedStore, WhatCannotBeUsedIsNotSaved) {
    for (const char* name : {"bj54", "cgcs2000", "custom"}) {
        try {
            SaveSystem({name, ParseSystemSpelling("bj54:lo=111")});
            ADD_FAILURE() << name;
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find("是基准的写法"), std::string::npos) << e.what();
        }
    }
    // No refused name left a file behind.
    EXPECT_TRUE(SavedSystemNames().empty());
    Transformation far;
    far.name = "s34";
    far.source = ParseSystemSpelling("wgs84");
    far.target = ParseSystemSpelling("bj54:lo=111");
    // This dx lies outside the range the transformation reader accepts, so CheckReadable fails
    // before anything is written.
    far.direct = SevenParameters{43000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    try {
        SaveTransformation(far);
        ADD_FAILURE();
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("未写入任何内容"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(SavedTransformationNames().empty());
}

}  // namespace
}  // namespace wayfrel
