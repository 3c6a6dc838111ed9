/*
 * Helpers for the fuzz harnesses. Fail and WAYFREL_REQUIRE turn a broken property into a message
 * on stderr and an abort. FuzzInput hands out the fuzzer's bytes through one cursor, so the order
 * of the calls decides which bytes feed which value. IsUtf8 and Show help a harness judge and
 * report what it read.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace wayfrel::fuzz {

// A broken property is a crash: libFuzzer records the input, the replay test
// fails with the message.
[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "property broken: %s %s\n", what, detail.c_str());
    std::abort();
}

// The do/while(false) wrapper makes the macro one statement, even after an unbraced if. #condition
// puts the failing expression's text into the message.
#define WAYFREL_REQUIRE(condition, detail)             \
    do {                                               \
        if (!(condition)) {                            \
            ::wayfrel::fuzz::Fail(#condition, detail); \
        }                                              \
    } while (false)

// Hands out pieces of the fuzzer's bytes; reads past the end yield zeros.
class FuzzInput {
  public:
    // Keeps only the pointer, so the bytes must outlive the FuzzInput.
    FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Remaining() const { return size_ - pos_; }

    // Any bit pattern can come back, including NaN and infinities. With fewer than eight bytes
    // left, the missing bytes stay zero.
    double Double() {
        unsigned char bytes[sizeof(double)] = {};
        Take(bytes, sizeof bytes);
        double value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    uint8_t Byte() {
        uint8_t value = 0;
        Take(&value, 1);
        return value;
    }

    // Up to `limit` bytes, ended early by a 0xFF byte (which is consumed).
    std::string Text(std::size_t limit) {
        // Stopping at the limit consumes nothing more, and a 0xFF byte never appears in the
        // result.
        std::string text;
        while (pos_ < size_ && text.size() < limit) {
            const uint8_t c = data_[pos_++];
            if (c == 0xFF) {
                break;
            }
            text.push_back(static_cast<char>(c));
        }
        return text;
    }

    std::string Rest() {
        std::string text(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return text;
    }

  private:
    // Clamps n to what remains, so pos_ never passes size_ and Remaining cannot wrap.
    void Take(void* out, std::size_t n) {
        const std::size_t available = n < Remaining() ? n : Remaining();
        std::memcpy(out, data_ + pos_, available);
        pos_ += available;
    }

    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing above U+10FFFF.
inline bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c >> 5) == 0x6) {
            length = 2, code = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            length = 3, code = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            length = 4, code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // A code below the smallest for its length is overlong: C0 80 decodes to 0, under 0x80.
        // Surrogates are refused, such as ED A0 80, which is U+D800.
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

inline std::string Show(double value) {
    char text[64];
    // %.17g gives enough digits to tell any two doubles apart.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace wayfrel::fuzz
