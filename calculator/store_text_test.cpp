/*
 * Tests the INI store of remembered fields: exact bytes from an empty text, round trips, lenient
 * reading, the 254-byte cut at a UTF-8 boundary, updates that keep foreign lines, and line breaks
 * in values turned into blanks.
 */
#include "store_text.h"

#include <gtest/gtest.h>

namespace wayfrel::calculator {
namespace {

// Values "v1" to "v11", distinct per key, so a value written under the wrong key shows.
Fields Numbered(const char* prefix = "v") {
    Fields f;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        f[i] = std::string(prefix).append(std::to_string(i + 1));
    }
    return f;
}

TEST(StoreText, NewFileHasExactBytes) {
    const Fields values = {"3500532", "437330", "2600",   "31",   "00", "30.774",
                           "110",     "20",     "23.752", "2600", ""};
    // An empty value is still written, as "Text11=".
    EXPECT_EQ(UpdateStoreText("", values),
              "[TEXT]\r\nText1=3500532\r\nText2=437330\r\nText3=2600\r\nText4=31\r\n"
              "Text5=00\r\nText6=30.774\r\nText7=110\r\nText8=20\r\nText9=23.752\r\n"
              "Text10=2600\r\nText11=\r\n");
}

TEST(StoreText, RoundTripsValuesIncludingEmptyOnes) {
    Fields values = Numbered();
    values[3] = "";  // a field the user emptied stays empty
    values[6] = "三十一";
    const std::string text = UpdateStoreText("", values);
    EXPECT_EQ(ParseStoreText(text), values);
    // A second save over the first replaces in place: same bytes as from nothing.
    values[0] = "42";
    // With every key now present the update replaces lines in place and gives the same bytes as a
    // fresh file.
    EXPECT_EQ(UpdateStoreText(text, values), UpdateStoreText("", values));
}

TEST(StoreText, MissingKeysAndSectionReadEmpty) {
    const Fields onlyFirst = ParseStoreText("[TEXT]\r\nText1=5\r\n");
    EXPECT_EQ(onlyFirst[0], "5");
    for (std::size_t i = 1; i < kFieldCount; ++i) {
        EXPECT_EQ(onlyFirst[i], "") << i;
    }
    // A key in another section, or outside any section, is not read.
    EXPECT_EQ(ParseStoreText("[OTHER]\nText1=5\n"), Fields{});
    EXPECT_EQ(ParseStoreText("Text1=5\n"), Fields{});  // outside any section
    EXPECT_EQ(ParseStoreText(""), Fields{});
}

TEST(StoreText, LenientReading) {
    // Walk: Text1 under [other] is skipped; "[ text ]" matches after trimming and case; "  text2 =
    // 7 \r" reads as 7; ";Text3=no" is a comment; Text1=1 beats the later Text1=second; the
    // garbage line is ignored; TEXT11 without a final break is read.
    const Fields f = ParseStoreText(
        "; comment\n[other]\nText1=no\n[ text ]\n  text2 =  7 \r\n;Text3=no\nText1=1\n"
        "Text1=second\ngarbage line\nTEXT11=11");
    EXPECT_EQ(f[0], "1");  // the first occurrence in the section counts
    EXPECT_EQ(f[1], "7");
    EXPECT_EQ(f[2], "");
    EXPECT_EQ(f[10], "11");
}

TEST(StoreText, LongValueCutTo254BytesAtCharacterBoundary) {
    const std::string ascii(300, '7');
    EXPECT_EQ(ParseStoreText("[TEXT]\nText1=" + ascii + "\n")[0], std::string(254, '7'));

    // "度" is three bytes: 253 + 3 would split it at byte 254, so it goes whole.
    const std::string split = std::string(253, '1') + "度" + "22";
    EXPECT_EQ(ParseStoreText("[TEXT]\nText2=" + split + "\n")[1], std::string(253, '1'));
    // 251 bytes plus the three of "度" is exactly 254, so the character is kept.
    const std::string fits = std::string(251, '1') + "度" + "22";
    EXPECT_EQ(ParseStoreText("[TEXT]\nText2=" + fits + "\n")[1], std::string(251, '1') + "度");
}

TEST(StoreText, UpdateKeepsUnrelatedLinesAndAddsMissingKeys) {
    // Text2 and Text1 are replaced in place, keeping their "\n" endings; Text3 to Text11 are added
    // after the last key line of [TEXT] with CR LF; the blank line and [Last], whose Text1 is not
    // in the first [TEXT] section, stay untouched.
    const std::string before =
        "; written by hand\n"
        "[Window]\n"
        "Left=10\n"
        "[TEXT]\n"
        "Text2=old\n"
        "Note=keep me\n"
        "Text1 = old\n"
        "\n"
        "[Last]\n"
        "Text1=not ours";
    const Fields values = Numbered();
    std::string expected =
        "; written by hand\n"
        "[Window]\n"
        "Left=10\n"
        "[TEXT]\n"
        "Text2=v2\n"
        "Note=keep me\n"
        "Text1=v1\n";
    for (std::size_t i = 3; i <= kFieldCount; ++i) {
        expected += "Text" + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
    }
    expected += "\n[Last]\nText1=not ours";
    EXPECT_EQ(UpdateStoreText(before, values), expected);
    EXPECT_EQ(ParseStoreText(expected), values);
}

TEST(StoreText, UpdateOfFileWithOnlyTextOne) {
    // No line break after the last line: the added keys start on a line of their own.
    const std::string after = UpdateStoreText("[TEXT]\r\nText1=5", Numbered());
    // Text1 is replaced, its missing break becomes CR LF and the other keys follow, which is byte
    // for byte a fresh file.
    EXPECT_EQ(after, UpdateStoreText("", Numbered()));
}

TEST(StoreText, UpdateAddsMissingSectionAtTheEnd) {
    const std::string after = UpdateStoreText("[Other]\nA=1", Numbered());
    // "A=1" has no break, so CR LF is added before the new section header.
    EXPECT_TRUE(after.starts_with("[Other]\nA=1\r\n[TEXT]\r\nText1=v1\r\n")) << after;
    EXPECT_EQ(ParseStoreText(after), Numbered());
}

TEST(StoreText, LineBreaksInValuesCannotAddLines) {
    Fields values = Numbered();
    // CR and LF each become one blank: "\r\n" gives two blanks and "\n" one, so the value stays on
    // Text1's line and Text2 keeps v2.
    values[0] = "1\r\n[TEXT]\nText2=evil";
    const std::string text = UpdateStoreText("", values);
    const Fields back = ParseStoreText(text);
    EXPECT_EQ(back[0], "1  [TEXT] Text2=evil");
    EXPECT_EQ(back[1], "v2");
}

}  // namespace
}  // namespace wayfrel::calculator
