/*
 * Wraps text in curly quotes for messages, cutting long text short and marking the cut with an
 * ellipsis.
 */
#include "quote.h"

namespace wayfrel {
namespace {

constexpr std::size_t kQuoteBytes = 80;

}  // namespace

std::string Quote(std::string_view text) {
    std::string quoted = "“";
    if (text.size() <= kQuoteBytes) {
        quoted += text;
    } else {
        std::size_t cut = kQuoteBytes;
        // Steps back over UTF-8 continuation bytes, so the cut falls on the first byte of a
        // character.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        quoted += text.substr(0, cut);
        quoted += "…";
    }
    quoted += "”";
    return quoted;
}

}  // namespace wayfrel
