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
                             // a run of n blanks gives ⌈n/3⌉ commas
                             ThCase{"a  b", "a,b"}, ThCase{"a   b", "a,b"},
                             ThCase{"a    b", "a,,b"}, ThCase{"a      b", "a,,b"},
                             ThCase{"a       b", "a,,,b"},
                             // separators are never merged, names are not spared
                             ThCase{"4+01, 3500532, 437330", "4+01,,3500532,,437330"},
                             ThCase{"a\t b", "a,,b"}, ThCase{"Point 7,1,2", "Point,7,1,2"},
                             // line breaks and other characters stay, also multi-byte ones that
                             // share a first byte with the full-width separators
                             ThCase{"点1\r\n\n\r", "点1\r\n\n\r"}, ThCase{"（）。", "（）。"},
                             ThCase{"", ""}));

std::vector<std::size_t> InputLineNumbers(std::string_view text, std::size_t count) {
    std::vector<std::size_t> numbers;
    for (std::size_t i = 0; i <= count; ++i) {
        numbers.push_back(InputLineNumber(text, i));
    }
    return numbers;
}

TEST(CleanUpTest, KeepsNonEmptyLinesJoinedByCrLfAndKnowsTheirInputLineNumbers) {
    const std::string text = "\r\na,1,2\r\n\r\n,,\r\nb,3,4\r\n";
    const CleanedList cleaned = CleanUp(text);
    EXPECT_EQ(cleaned.text, "a,1,2\r\n,,\r\nb,3,4");
    EXPECT_EQ(cleaned.lineCount, 3u);
    EXPECT_EQ(InputLineNumbers(text, 3), (std::vector<std::size_t>{2, 4, 5, 0}));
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
    for (const std::string text : {"4+01\t3500532\t437330\r\n4+02\t3500386\t437366\r\n",
                                   "\r\n \r\n\n a  b\r", "点1，2：3\n\n\r\r\nx", "", "\r\n"}) {
        std::string normalised = text;
        TH(normalised);
        const CleanedList expected = CleanUp(normalised);
        const CleanedList cleaned = NormaliseAndCleanUp(text);
        EXPECT_EQ(cleaned.text, expected.text) << text;
        EXPECT_EQ(cleaned.lineCount, expected.lineCount) << text;
    }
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
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.line);
}

class ReadFieldsTest : public testing::TestWithParam<FieldCase> {};

TEST_P(ReadFieldsTest, ReadsNameAndTheNumbersStartingFieldsTwoAndThree) {
    const FieldCase& c = GetParam();
    PointFields fields{"untouched", -1, -1};
    ASSERT_EQ(ReadFields(c.line, fields), c.reading) << c.line;
    EXPECT_EQ(fields.name, c.name) << c.line;
    EXPECT_EQ(fields.x, c.x) << c.line;
    EXPECT_EQ(fields.y, c.y) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ReadFieldsTest,
    testing::Values(FieldCase{"4+01,3500532,437330", FieldReading::Read, "4+01", 3500532, 437330},
                    FieldCase{"A,1.5,2.5,B", FieldReading::Read, "A", 1.5, 2.5},
                    FieldCase{"A,-12.5,abc", FieldReading::Read, "A", -12.5, 0},
                    FieldCase{"A,1.5E2,3", FieldReading::Read, "A", 150, 3},
                    FieldCase{"4+01,,3500532,,437330", FieldReading::Read, "4+01", 0, 3500532},
                    FieldCase{"Point,7,1,2", FieldReading::Read, "Point", 7, 1},
                    FieldCase{",,", FieldReading::Read, "", 0, 0},
                    // unreadable lines leave the fields alone
                    FieldCase{"A,1", FieldReading::OneComma, "untouched", -1, -1},
                    FieldCase{"A 1", FieldReading::NoComma, "untouched", -1, -1}));

TEST(ReadFieldsTest, ReadsEachNumberAsLeadingNumberDoes) {
    const std::vector<std::string> texts{"3500532",
                                         "3500532.125",
                                         "-0.5",
                                         "0.1",
                                         "00012.50",
                                         "1.5E2",
                                         "+5",
                                         ".5",
                                         "5.",
                                         "-",
                                         "",
                                         "1 5",
                                         "&H10",
                                         "abc",
                                         "-.5",
                                         "12x",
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
        ASSERT_EQ(ReadFields("P," + field + "," + field + ",9", fields), FieldReading::Read);
        EXPECT_EQ(fields.x, expected) << field;
        EXPECT_EQ(fields.y, expected) << field;
    }
}

TEST(ReadFieldsTest, ANumberTooLargeForADoubleIsAnArithmeticError) {
    PointFields fields;
    EXPECT_THROW(ReadFields("A,1E999,2", fields), ArithmeticError);
}

}  // namespace
}  // namespace wayfrel
