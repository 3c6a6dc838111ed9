#include "run/row_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace wayfrel {
namespace {

// Rows past several pieces, kept in memory or spilt to the temporary file:
// read piece by piece and taken whole they are the same bytes in order, and
// the spilt text holds one piece in memory.
TEST(RowText, SpiltOrKeptTheTextReadsBackTheSame) {
    std::string expected;
    for (int i = 0; i < 120000; ++i) {
        expected += 'P';
        expected += std::to_string(i);  // appended: GCC 12's -Wrestrict false alarm
        expected += ",3500532.017,437330.021\r\n";
    }
    ASSERT_GT(expected.size(), std::size_t{3} << 20);
    for (const bool spill : {false, true}) {
        RowText text;
        if (spill) {
            ASSERT_TRUE(text.SpillToTemporaryFile());
        }
        std::string_view rest = expected;
        while (!rest.empty()) {
            const std::string_view row = rest.substr(0, rest.find('\n') + 1);
            char* at = text.Room(row.size() + 100);
            text.Written(std::copy(row.begin(), row.end(), at));
            rest.remove_prefix(row.size());
        }
        text.Append("end");
        EXPECT_EQ(text.size(), expected.size() + 3);
        std::string read;
        RowText::Reader reader = text.Read();
        while (const std::optional<std::string_view> piece = reader.Next()) {
            EXPECT_LE(piece->size(), std::size_t{1} << 20);
            read.append(*piece);
        }
        EXPECT_FALSE(reader.failed());
        EXPECT_EQ(read, expected + "end") << "spill " << spill;
        EXPECT_EQ(text.Take(), expected + "end") << "spill " << spill;
        EXPECT_EQ(text.size(), 0u);
    }
}

}  // namespace
}  // namespace wayfrel
