#include "legacy_chinese.h"

#include <gtest/gtest.h>

namespace wayfrel {
namespace {

QByteArray Bytes(const char* bytes, qsizetype size) {
    return QByteArray(bytes, size);
}

// Both ways for what GBK has: the names of a GBK-era surveyor's list.
TEST(LegacyChineseTest, GbkCharactersBothWays) {
    const QString text = QStringLiteral(u"点名,X,Y 控制点Ⅱ—１号，");
    const QByteArray gbk = EncodeGb18030(text);
    EXPECT_EQ(gbk.left(7), Bytes("\xB5\xE3\xC3\xFB,X,", 7));
    EXPECT_EQ(DecodeGb18030(gbk), text);
    EXPECT_EQ(DecodeGb18030(QByteArrayView()), QString());
    EXPECT_EQ(EncodeGb18030(QString()), QByteArray());
}

// What is no GB18030 (a lone lead byte, a cut-off pair, 0xFF) is refused.
TEST(LegacyChineseTest, InvalidOrCutOffBytesAreRefused) {
    for (const QByteArray& bytes : {Bytes("\xB5", 1), Bytes("a\xB5\xE3\xB5", 4),
                                    Bytes("\xFF\xFF", 2), Bytes("\x81\x20", 2)}) {
        EXPECT_EQ(DecodeGb18030(bytes), std::nullopt) << bytes.toHex().constData();
    }
}

// The four-byte sequences beyond GBK: U+0080 and U+10000.
TEST(LegacyChineseTest, FourByteSequences) {
    const std::optional<QString> first = DecodeGb18030(Bytes("\x81\x30\x81\x30", 4));
#ifdef Q_OS_WIN
    if (!first) {
        GTEST_SKIP() << "this system reads GBK only (no code page 54936, as in wine 8)";
    }
#endif
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, QString(QChar(0x80)));
    EXPECT_EQ(DecodeGb18030(Bytes("\x90\x30\x81\x30", 4)), QString::fromUcs4(U"\U00010000", 1));
    EXPECT_EQ(EncodeGb18030(QString::fromUcs4(U"\U00010000", 1)), Bytes("\x90\x30\x81\x30", 4));
}

}  // namespace
}  // namespace wayfrel
