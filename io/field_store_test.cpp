/*
 * Tests the remembered-fields store inside a temporary configuration folder. The fixture points
 * XDG_CONFIG_HOME at a fresh temporary folder before each test, so FieldStorePath lands there. One
 * test round-trips long texts; the other caps the file size so a save fails part way, then checks
 * that the old store is unchanged and that no temporary file is left.
 */
#include "field_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/field_store_reader.h"
#include "tests/support/file_size_limit.h"

namespace wayfrel {
namespace {

class FieldStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

  private:
    QTemporaryDir config_;
};

FieldTexts LongTexts() {
    FieldTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Each text is 200 copies of one digit, cycling '1' to '9' by index, so together they far
        // exceed the 1024-byte cap set in the second test.
        texts[i] = QString(200, QChar(u'1' + static_cast<char16_t>(i % 9)));
    }
    return texts;
}

TEST_F(FieldStoreTest, SavesAndLoadsTheElevenTexts) {
    const FieldTexts texts = LongTexts();
    QString error;
    ASSERT_TRUE(SaveFieldStore(texts, &error)) << error.toStdString();
    EXPECT_EQ(LoadFieldStore(), texts);
}

// A write cut short (full disk, size limit) must neither be reported as saved
// nor leave a cut-off store behind.
TEST_F(FieldStoreTest, AWriteThatFailsPartWayKeepsTheOldStoreAndSaysWhy) {
    FieldTexts old;
    old.fill(QStringLiteral("7"));
    ASSERT_TRUE(SaveFieldStore(old));
    const QByteArray before = testing_support::ReadFieldStore();

    QString error;
    bool saved = true;
    {
        testing_support::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        saved = SaveFieldStore(LongTexts(), &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testing_support::ReadFieldStore(), before);
    EXPECT_EQ(QDir(QFileInfo(FieldStorePath()).absolutePath())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"cd.x"});
}

}  // namespace
}  // namespace wayfrel
