#include "text_decoding.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

namespace wayfrel {
namespace {

QByteArray Bytes(const char* text, qsizetype size) {
    return QByteArray(text, size);
}

TEST(DecodeListTextTest, ReadsUtf8AndDropsAnInitialByteOrderMark) {
    EXPECT_EQ(DecodeListText("\xE7\x82\xB9"
                             "1,2,3\r\n"),
              QStringLiteral(u"点1,2,3\r\n"));
    EXPECT_EQ(DecodeListText("\xEF\xBB\xBF\xE7\x82\xB9"
                             "1,2,3"),
              QStringLiteral(u"点1,2,3"));
    EXPECT_EQ(DecodeListText(""), QString());
    EXPECT_EQ(DecodeListText("\xEF\xBB\xBF"), QString());  // the run then says "点列表为空"
}

TEST(DecodeListTextTest, ReadsWhatIsNotUtf8AsGb18030) {
    // "点1，2" in the Chinese legacy code page.
    EXPECT_EQ(DecodeListText("\xB5\xE3"
                             "1\xA3\xAC"
                             "2"),
              QStringLiteral(u"点1，2"));
}

// What a spreadsheet's "Unicode text" export gives: UTF-16 with its mark.
TEST(DecodeListTextTest, ReadsUtf16LittleAndBigEndianWithTheirByteOrderMark) {
    const QString text = QStringLiteral(u"编号\t北坐标\r\n点1\t3500532\t437330\r\n");
    QByteArray little = Bytes("\xFF\xFE", 2);
    little += QStringEncoder(QStringConverter::Utf16LE).encode(text);
    QByteArray big = Bytes("\xFE\xFF", 2);
    big += QStringEncoder(QStringConverter::Utf16BE).encode(text);
    EXPECT_EQ(DecodeListText(little), text);
    EXPECT_EQ(DecodeListText(big), text);
    EXPECT_EQ(DecodeListText(Bytes("\xFF\xFE", 2)), QString());
    // cut off in the middle of a character
    QString error;
    EXPECT_EQ(DecodeListText(little.chopped(1), &error), std::nullopt);
    EXPECT_EQ(error, QString::fromUtf8(kUnknownEncodingMessage));
}

TEST(DecodeListTextTest, DropsByteOrderMarksInsideTheText) {
    EXPECT_EQ(DecodeListText("a\xEF\xBB\xBF,1,2\r\n\xEF\xBB\xBF"
                             "b,3,4"),
              QStringLiteral(u"a,1,2\r\nb,3,4"));
}

// Bytes that are neither UTF-8 nor GB18030 are refused, not guessed.
TEST(DecodeListTextTest, RefusesWhatNoEncodingDecodes) {
    for (const QByteArray& bytes : {Bytes("\x81\x20,1,2", 6), Bytes("P,1,2\xFF", 6),
                                    Bytes("\xB5", 1), Bytes("\xEF\xBB\xBF\xB5\xE3", 5)}) {
        QString error;
        EXPECT_EQ(DecodeListText(bytes, &error), std::nullopt) << bytes.toHex().constData();
        EXPECT_EQ(error, QStringLiteral(u"无法识别文件编码（不是 UTF-8、UTF-16 或 GB18030）"));
    }
}

}  // namespace
}  // namespace wayfrel
