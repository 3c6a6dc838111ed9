// The remembered-fields file: any text reads as exactly eleven values of at
// most 254 bytes, never split inside a UTF-8 character, and whatever eleven
// values are written into any file text read back as written (line breaks as
// blanks, surrounding blanks dropped, cut at 254 bytes).
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "calculator/store_text.h"

namespace wayfrel::fuzz::remembered_fields {
namespace {

using calculator::Fields;
using calculator::kMaxStoredValueBytes;

// Messages number fields Text1 to Text11 and the checks walk all of them, which relies on exactly
// eleven.
static_assert(std::tuple_size_v<Fields> == 11, "the calculator has eleven fields");

// Strips only spaces and tabs from both ends; line breaks were already turned into spaces by the
// caller. The returned view points into the argument, so that string must outlive it.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The size bound is checked for every value, but UTF-8 is demanded only when every input was
// UTF-8, since non-UTF-8 input gives no such promise.
void CheckValues(const Fields& values, bool utf8Input, const std::string& context) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        WAYFREL_REQUIRE(values[k].size() <= kMaxStoredValueBytes,
                        context + " Text" + std::to_string(k + 1));
        if (utf8Input) {
            WAYFREL_REQUIRE(IsUtf8(values[k]), context + " Text" + std::to_string(k + 1));
        }
    }
}

}  // namespace

int Check(const uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    Fields written;
    for (auto& value : written) {
        // Up to 320 bytes per value, more than the 254-byte limit, so the cut is exercised.
        value = in.Text(320);
    }
    // Whatever bytes the eleven values leave serve as the existing file text.
    const std::string iniText = in.Rest();

    const Fields read = calculator::ParseStoreText(iniText);
    CheckValues(read, IsUtf8(iniText), "read");

    const std::string updated = calculator::UpdateStoreText(iniText, written);
    const Fields back = calculator::ParseStoreText(updated);
    bool allUtf8 = IsUtf8(iniText);
    for (const auto& value : written) {
        allUtf8 = allUtf8 && IsUtf8(value);
    }
    CheckValues(back, allUtf8, "written");
    for (std::size_t k = 0; k < written.size(); ++k) {
        std::string oneLine = written[k];
        for (char& c : oneLine) {
            c = (c == '\r' || c == '\n') ? ' ' : c;
        }
        const std::string_view expected = TrimBlanks(oneLine);
        const std::string context = "Text" + std::to_string(k + 1) + " written \"" + written[k] +
                                    "\" read back \"" + back[k] + "\"";
        if (expected.size() <= kMaxStoredValueBytes) {
            WAYFREL_REQUIRE(back[k] == expected, context);
        } else {
            // When the value is cut, what is read back must be a prefix of what was written.
            WAYFREL_REQUIRE(expected.substr(0, back[k].size()) == back[k], context);
            if (IsUtf8(expected)) {
                // The cut may back off at most three bytes to keep a character whole. A four-byte
                // character starting at byte 251 leaves 251 bytes, and 251 + 3 = 254 passes.
                WAYFREL_REQUIRE(back[k].size() + 3 >= kMaxStoredValueBytes, context);
            }
        }
    }
    return 0;
}

}  // namespace wayfrel::fuzz::remembered_fields
