#include "leading_number.h"

#include <charconv>
#include <cmath>
#include <string>

#include "geodesy/arithmetic_error.h"

#include "digits.h"

namespace wayfrel {
namespace {

bool IsSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// Walks the text, skipping blanks, tabs and line feeds, and hands out the
// characters that may continue the number.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) { Skip(); }
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void Advance() {
        ++pos_;
        Skip();
    }

  private:
    void Skip() {
        while (pos_ < text_.size() && IsSkipped(text_[pos_])) {
            ++pos_;
        }
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

double ReadRadixInteger(Cursor& cursor, int radix) {
    double value = 0.0;
    for (;;) {
        const char c = cursor.Peek();
        int digit = -1;
        if (IsDigit(c)) {
            digit = c - '0';
        } else if (radix == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (radix == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0 || digit >= radix) {
            break;
        }
        value = value * radix + digit;
        cursor.Advance();
    }
    if (!std::isfinite(value)) {
        throw ArithmeticError("overflow");
    }
    return value;
}

// Gathers the number's characters in the form std::from_chars reads: no
// skipped characters, no "+" sign, "e" for the exponent letter.
std::string GatherDecimal(Cursor& cursor, long& significantBeforePoint, long& exponentValue) {
    std::string number;
    if (cursor.Peek() == '+' || cursor.Peek() == '-') {
        if (cursor.Peek() == '-') {
            number += '-';
        }
        cursor.Advance();
    }
    bool anyDigit = false;
    bool leadingZeros = true;
    significantBeforePoint = 0;
    while (IsDigit(cursor.Peek())) {
        const char c = cursor.Peek();
        leadingZeros = leadingZeros && c == '0';
        if (!leadingZeros) {
            ++significantBeforePoint;
        }
        number += c;
        anyDigit = true;
        cursor.Advance();
    }
    if (cursor.Peek() == '.') {
        number += '.';
        cursor.Advance();
        while (IsDigit(cursor.Peek())) {
            number += cursor.Peek();
            anyDigit = true;
            cursor.Advance();
        }
    }
    if (!anyDigit) {
        return {};
    }
    exponentValue = 0;
    const char letter = cursor.Peek();
    if (letter == 'e' || letter == 'E' || letter == 'd' || letter == 'D') {
        // The exponent counts only when digits follow its letter and sign.
        Cursor probe = cursor;
        probe.Advance();
        std::string exponent = "e";
        if (probe.Peek() == '+' || probe.Peek() == '-') {
            exponent += probe.Peek();
            probe.Advance();
        }
        bool exponentDigits = false;
        while (IsDigit(probe.Peek())) {
            exponent += probe.Peek();
            exponentDigits = true;
            if (exponentValue < 100000) {
                exponentValue = exponentValue * 10 + (probe.Peek() - '0');
            }
            probe.Advance();
        }
        if (exponentDigits) {
            if (exponent[1] == '-') {
                exponentValue = -exponentValue;
            }
            number += exponent;
            cursor = probe;
        }
    }
    return number;
}

}  // namespace

double LeadingNumber(std::string_view text) {
    Cursor cursor(text);
    if (cursor.Peek() == '&') {
        Cursor probe = cursor;
        probe.Advance();
        const char kind = probe.Peek();
        if (kind == 'H' || kind == 'h' || kind == 'O' || kind == 'o') {
            probe.Advance();
            return ReadRadixInteger(probe, kind == 'H' || kind == 'h' ? 16 : 8);
        }
        return 0.0;
    }

    long significantBeforePoint = 0;
    long exponent = 0;
    const std::string number = GatherDecimal(cursor, significantBeforePoint, exponent);
    if (number.empty()) {
        return 0.0;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large overflows; too small (all digits after the point, or a
        // large negative exponent) is zero.
        if (significantBeforePoint + exponent > 0) {
            throw ArithmeticError("overflow");
        }
        return 0.0;
    }
    return value;
}

}  // namespace wayfrel
