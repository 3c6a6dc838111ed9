#include "point_list.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "geodesy/arithmetic_error.h"
#include "leading_number.h"

namespace wayfrel {
namespace {

struct ThCase {
    std::string text;
    std::string normalised;
};

void PrintTo(const ThCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class ThTest : public testing::TestWithParam<ThCase> {};

TEST_P(ThTest, TurnsEverySeparatorIntoACommaWithoutMerging) {
    std::string text = GetParam().text;
    TH(text);
    EXPECT_EQ(text, GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(Examples, ThTest,
                         testing::Values(
                             // every separator on its own
                             ThCase{"4+01\t3500532\t437330\r\n", "4+01,3500532,437330\r\n"},
                             ThCase{"4+01 3500532 437330", "4+01,3500532,437330"},
                             ThCase{"4+01;3500532;437330", "4+01,3500532,437330"},
                             ThCase{"4+01:3500532:437330", "4+01,3500532,437330"},
                             ThCase{"4+01，3500532，437330", "4+01,3500532,437330"},
                             ThCase{"4+01：3500532：437330", "4+01,3500532,437330"},
                             ThCase{"4+01、3500532；437330", "4+01,3500532,437330"},
                             // a run of blanks between fields, whatever its length, is one comma;
                             // the ideographic space U+3000 is a blank too
                             ThCase{"a  b", "a,b"}, ThCase{"a       b", "a,b"},
                             ThCase{"4+01    3500532    437330", "4+01,3500532,437330"},
                             ThCase{"4+01\u30003500532\u3000 \u3000437330", "4+01,3500532,437330"},
                             // blanks next to a separator, or at a line's start or end, are padding
                             ThCase{"4+01, 3500532, 437330", "4+01,3500532,437330"},
                             ThCase{"4+01 , 3500532 , 437330", "4+01,3500532,437330"},
                             ThCase{"  4+01\t 3500532 \t437330  \r\n b ；\u30001 \r\n",
                                    "4+01,3500532,437330\r\nb,1\r\n"},
                             // other separators are never merged: two tabs are an empty cell
                             ThCase{"a\t\tb", "a,,b"}, ThCase{"a,;b", "a,,b"},
                             ThCase{"Point 7,1,2", "Point,7,1,2"},
                             // a byte-order mark inside the text goes
                             ThCase{"a\uFEFF,1,\uFEFF2", "a,1,2"},
                             // line breaks and other characters stay, also multi-byte ones that
                             // share a first byte with the full-width separators
                             ThCase{"点1\r\n\n\r", "点1\r\n\n\r"},
                             ThCase{"（）。\u3002", "（）。\u3002"}, ThCase{"", ""},
                             // a quoted name, as a CSV file writes one holding a separator, stays
                             // whole; quotes elsewhere are bytes like any other
                             ThCase{"\"P,2\",1,2\r\n  \"Q 3\"\t1\t2", "\"P,2\",1,2\r\n\"Q 3\",1,2"},
                             ThCase{"\"P\"x,1", "\"P\"x,1"}, ThCase{"A,\"1,2\"", "A,\"1,2\""}));

std::vector<std::size_t> InputLineNumbers(std::string_view text, std::size_t count) {
    std::vector<std::size_t> numbers;
    for (std::size_t i = 0; i <= count; ++i) {
        numbers.push_back(InputLineNumber(text, i));
    }
    return numbers;
}

TEST(CleanUpTest, KeepsLinesWithMoreThanSeparatorsAndKnowsTheirInputLineNumbers) {
    const std::string text = "\r\na,1,2\r\n\r\n,,\r\nb,3,4\r\n,c\r\n";
    const CleanedList cleaned = CleanUp(text);
    EXPECT_EQ(cleaned.text, "a,1,2\r\nb,3,4\r\n,c");
    EXPECT_EQ(cleaned.lineCount, 3u);
    EXPECT_EQ(InputLineNumbers(text, 3), (std::vector<std::size_t>{2, 5, 6, 0}));
}

// A spreadsheet row of empty cells, or a line of blanks, is a blank line.
TEST(CleanUpTest, LinesOfSeparatorsOnlyGoWithTheEmptyLines) {
    const std::string text = "\t\t\r\na\t1\t2\r\n    \r\n\u3000；、\r\nb 3 4";
    const CleanedList cleaned = NormaliseAndCleanUp(text);
    EXPECT_EQ(cleaned.text, "a,1,2\r\nb,3,4");
    EXPECT_EQ(cleaned.lineCount, 2u);
    EXPECT_EQ(InputLineNumbers(text, 2), (std::vector<std::size_t>{2, 5, 0}));
}

TEST(CleanUpTest, TakesLfAndLoneCrAsLineBreaks) {
    const std::string text = "a,1,2\nb,3,4\rc,5,6\r\n\n\rd,7,8";
    const CleanedList cleaned = CleanUp(text);
    EXPECT_EQ(cleaned.text, "a,1,2\r\nb,3,4\r\nc,5,6\r\nd,7,8");
    EXPECT_EQ(cleaned.lineCount, 4u);
    EXPECT_EQ(InputLineNumbers(text, 4), (std::vector<std::size_t>{1, 2, 3, 6, 0}));
}

TEST(CleanUpTest, EmptyTextGivesNoLines) {
    EXPECT_EQ(CleanUp("").lineCount, 0u);
    EXPECT_EQ(CleanUp("\r\n\n\r").text, "");
    EXPECT_EQ(CleanUp("\r\n\n\r").lineCount, 0u);
}

TEST(NormaliseAndCleanUpTest, GivesWhatThFollowedByCleanUpGives) {
    for (const std::string text :
         {"4+01\t3500532\t437330\r\n4+02\t3500386\t437366\r\n", "\r\n \r\n\n a  b\r",
          "点1，2：3\n\n\r\r\nx", "", "\r\n", "\t\t\r\n a , b \r\n\u3000"}) {
        std::string normalised = text;
        TH(normalised);
        const CleanedList expected = CleanUp(normalised);
        const CleanedList cleaned = NormaliseAndCleanUp(text);
        EXPECT_EQ(cleaned.text, expected.text) << text;
        EXPECT_EQ(cleaned.lineCount, expected.lineCount) << text;
    }
}

TEST(NormaliseTest, AColonBetweenDigitsJoinsOnlyInDegreeLists) {
    std::string plane = "P1,31:37:30.774,110:20:23.752";
    TH(plane);
    EXPECT_EQ(plane, "P1,31,37,30.774,110,20,23.752");
    std::string degrees = "P1 31:37:30.774\t110:20:23.752 : 5";
    TH(degrees, ListKind::Degrees);
    EXPECT_EQ(degrees, "P1,31:37:30.774,110:20:23.752,5");
}

// A byte-order mark between the pieces of a broken UTF-8 sequence is kept:
// dropping it would join them into an ideographic space, and a second pass
// would read another list.
TEST(NormaliseTest, IsAFixedPointAlsoForBrokenSequences) {
    for (const std::string& text : {std::string("a\xE3\x80\xEF\xBB\xBF\x80"
                                                "b,1,2"),
                                    std::string("\xEF\xBC\xEF\xBB\xBF\x8C"
                                                "1,2"),
                                    std::string("x\xEF\xBB\xBF,1\xEF\xBB\xBF,2")}) {
        std::string once = text;
        TH(once);
        std::string twice = once;
        TH(twice);
        EXPECT_EQ(twice, once) << text;
    }
}

TEST(MixedSeparatorLineTest, FindsACommaInsideATabOrSemicolonSeparatedField) {
    EXPECT_EQ(MixedSeparatorLine("P\t3500532\t437330,5\n"), 1u);
    EXPECT_EQ(MixedSeparatorLine("A\t1\t2\r\n\r\nB;3500532;437330,5"), 3u);
    EXPECT_EQ(MixedSeparatorLine("P\t1\t2\nQ,1,2\n"), 0u);    // each line one kind
    EXPECT_EQ(MixedSeparatorLine("P,\t1, 2\n"), 0u);          // comma then padding
    EXPECT_EQ(MixedSeparatorLine("P\t1\t2\t备注,甲\n"), 1u);  // a remark with a comma too
    EXPECT_EQ(MixedSeparatorLine("\"P,2\"\t1\t2\n"), 0u);     // the comma of a quoted name
    EXPECT_EQ(CleanedIndexOf("\n\nA,1,2\n\nB,3,4", 5), 1u);
}

TEST(FirstNameTest, IsTheFirstLinesTextBeforeItsFirstComma) {
    EXPECT_EQ(FirstName("4+01,1,2\r\n4+02,3,4"), "4+01");
    EXPECT_EQ(FirstName(",1,2"), "");
    EXPECT_EQ(FirstName("abc\r\nd,1,2"), std::nullopt);
}

struct FieldCase {
    const char* line;
    FieldReading reading;
    const char* name;
    double x;
    double y;
    bool degrees = false;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.line);
}

class ReadFieldsTest : public testing::TestWithParam<FieldCase> {};

TEST_P(ReadFieldsTest, ReadsNameAndTheSecondAndThirdFieldsWhole) {
    const FieldCase& c = GetParam();
    PointFields fields{"untouched", -1, -1, {}, {}};
    ASSERT_EQ(ReadFields(c.line, fields, c.degrees), c.reading) << c.line;
    EXPECT_EQ(fields.name, c.name) << c.line;
    EXPECT_DOUBLE_EQ(fields.x, c.x) << c.line;
    EXPECT_DOUBLE_EQ(fields.y, c.y) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ReadFieldsTest,
    testing::Values(FieldCase{"4+01,3500532,437330", FieldReading::Read, "4+01", 3500532, 437330},
                    FieldCase{"A,1.5,2.5,B", FieldReading::Read, "A", 1.5, 2.5},
                    FieldCase{"A,1.5E2,3", FieldReading::Read, "A", 150, 3},
                    // only plain decimals: no "D" exponent, no "&H"/"&O", no blanks
                    FieldCase{"A,1.5d2,&H10", FieldReading::NeitherNumber, "A", -1, -1},
                    FieldCase{"A,&O17,437d3", FieldReading::NeitherNumber, "A", -1, -1},
                    FieldCase{"A,3 500,2", FieldReading::XNotNumber, "A", -1, -1},
                    // d:m:s in degrees
                    FieldCase{"P,31:37:30.774,-110:20", FieldReading::Read, "P", 31.625215,
                              -(110 + 20 / 60.0), true},
                    FieldCase{"P,31:60,1", FieldReading::XNotNumber, "P", -1, -1, true},
                    FieldCase{",+5,-.5", FieldReading::Read, "", 5, -0.5},
                    // a field that is not wholly a number: the name is read, x and y stay
                    FieldCase{"A,-12.5,abc", FieldReading::YNotNumber, "A", -1, -1},
                    FieldCase{"A,,2", FieldReading::XNotNumber, "A", -1, -1},
                    FieldCase{"A,3500532m,437330", FieldReading::XNotNumber, "A", -1, -1},
                    FieldCase{"A,1e,2", FieldReading::XNotNumber, "A", -1, -1},
                    FieldCase{"A,&H,2", FieldReading::XNotNumber, "A", -1, -1},
                    FieldCase{"编号,X,Y", FieldReading::NeitherNumber, "编号", -1, -1},
                    FieldCase{",,", FieldReading::NeitherNumber, "", -1, -1},
                    // degrees, minutes and seconds only where asked for
                    FieldCase{"P,31°37′30.774″,110°20'20.552\"", FieldReading::NeitherNumber, "P",
                              -1, -1},
                    FieldCase{"P,31°37′30.774″,110°20'20.552\"", FieldReading::Read, "P", 31.625215,
                              110.33904222222222, true},
                    FieldCase{"P,31°37.5′,-31.5°", FieldReading::Read, "P", 31.625, -31.5, true},
                    FieldCase{"P,31°60′,1", FieldReading::XNotNumber, "P", -1, -1, true},
                    // a quoted name holds its commas and loses its quotes
                    FieldCase{"\"P,2\",3500532,437330", FieldReading::Read, "P,2", 3500532, 437330},
                    FieldCase{"\"P\"x,1,2", FieldReading::Read, "\"P\"x", 1, 2},
                    // unreadable lines leave the fields alone
                    FieldCase{"A,1", FieldReading::OneComma, "untouched", -1, -1},
                    FieldCase{"A 1", FieldReading::NoComma, "untouched", -1, -1}));

TEST(ReadFieldsTest, AFieldWhollyAPlainNumberReadsAsLeadingNumberDoes) {
    const std::vector<std::string> texts{"3500532",
                                         "3500532.125",
                                         "-0.5",
                                         "0.1",
                                         "00012.50",
                                         "1.5E2",
                                         "+5",
                                         ".5",
                                         "5.",
                                         "-.5",
                                         "1" + std::string(400, '0'),
                                         "0." + std::string(400, '0') + "1",
                                         "30.1234565",
                                         "9007199254740993",
                                         "1.00000000000000011102230246251565404236316680908203125"};
    for (const std::string& field : texts) {
        PointFields fields;
        double expected = 0.0;
        try {
            expected = LeadingNumber(field);
        } catch (const ArithmeticError&) {
            EXPECT_THROW(ReadFields("P," + field + "," + field, fields), ArithmeticError);
            continue;
        }
        ASSERT_EQ(ReadFields("P," + field + "," + field + ",9", fields), FieldReading::Read)
            << field;
        EXPECT_EQ(fields.x, expected) << field;
        EXPECT_EQ(fields.y, expected) << field;
    }
    // what LeadingNumber reads only in part is no number here
    for (const std::string field :
         {"-", "", "abc", "12x", "3500532m", "1.2.3", "&H1G", "&H10", "&o17", "1d3", "1 2"}) {
        PointFields fields;
        EXPECT_EQ(ReadFields("P," + field + ",1", fields), FieldReading::XNotNumber) << field;
    }
}

TEST(ReadFieldsTest, ANumberTooLargeForADoubleIsAnArithmeticError) {
    PointFields fields;
    EXPECT_THROW(ReadFields("A,1E999,2", fields), ArithmeticError);
}

TEST(IsHeadingLineTest, ALineWithNeitherCoordinateANumber) {
    for (const char* heading : {"编号,X,Y", "点名,北坐标,东坐标", "name,lat,lon,h"}) {
        EXPECT_TRUE(IsHeadingLine(heading, false)) << heading;
    }
    for (const char* line : {"P,1,2", "P,X,2", "P,1,Y", "P,X"}) {
        EXPECT_FALSE(IsHeadingLine(line, false)) << line;
    }
    EXPECT_FALSE(IsHeadingLine("P,31°,Y", true));
    // a field with a digit is a number written wrongly, never a heading
    for (const char* line : {"P,31°,Y°", "P1,3500532m,437330m", "P,\"3500532\",\"437330\"",
                             "P,N31.6,E110.3", "P,\xEF\xBC\x93\xEF\xBC\x95,Y"}) {
        EXPECT_FALSE(IsHeadingLine(line, false)) << line;
    }
}

}  // namespace
}  // namespace wayfrel
