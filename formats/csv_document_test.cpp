#include "formats/csv_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/wgs84_run.h"

namespace wayfrel {
namespace {

const auto RunOf = testing_support::Wgs84RunOf;

TEST(CsvDocumentTest, TwoPointsByteForByte) {
    EXPECT_EQ(CsvDocument(RunOf("P1,30.5,114.25\r\nP2,30.6,114.35\r\n")),
              "\xEF\xBB\xBF"
              "name,latitude,longitude\r\n"
              "P1,30.500000,114.250000\r\n"
              "P2,30.600000,114.350000\r\n");
}

// Names as typed, quoted only where RFC 4180 (or a blank at an end) asks.
TEST(CsvDocumentTest, QuotesOnlyNamesThatNeedIt) {
    // TH turns blanks, tabs and semicolons into separators, so a typed name can
    // hold a double quotation mark or an apostrophe but no comma or blank.
    EXPECT_EQ(CsvDocument(RunOf("K1\",1,190\r\nK2',-1,180\r\n点&<,0,0")),
              "\xEF\xBB\xBF"
              "name,latitude,longitude\r\n"
              "\"K1\"\"\",1.000000,-170.000000\r\n"
              "K2',-1.000000,-180.000000\r\n"
              "点&<,0.000000,0.000000\r\n");
}

}  // namespace
}  // namespace wayfrel
