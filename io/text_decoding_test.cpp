/*
 * Checks that DecodeListText reads UTF-8 with and without a leading byte-order mark, reads empty
 * input, and reads bytes that are not UTF-8 as GB18030.
 */
#include "text_decoding.h"

#include <gtest/gtest.h>

namespace wayfrel {
namespace {

TEST(DecodeListTextTest, ReadsUtf8AndDropsAnInitialByteOrderMark) {
    // Line endings are kept: the CR LF comes through unchanged.
    EXPECT_EQ(DecodeListText("\xE7\x82\xB9"
                             "1,2,3\r\n"),
              QStringLiteral(u"点1,2,3\r\n"));
    EXPECT_EQ(DecodeListText("\xEF\xBB\xBF\xE7\x82\xB9"
                             "1,2,3"),
              QStringLiteral(u"点1,2,3"));
    // Empty input is decoded rather than refused, giving an empty string.
    EXPECT_EQ(DecodeListText(""), QString());
}

TEST(DecodeListTextTest, ReadsWhatIsNotUtf8AsGb18030) {
    // "点1，2" in the Chinese legacy code page.
    EXPECT_EQ(DecodeListText("\xB5\xE3"
                             "1\xA3\xAC"
                             "2"),
              QStringLiteral(u"点1，2"));
}

}  // namespace
}  // namespace wayfrel
