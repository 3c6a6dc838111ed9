#include "packed_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "checked_math.h"

namespace wayfrel {
namespace {

// Degrees, two minute digits and seven second digits of the fixed-form text.
struct TextParts {
    double degrees;
    double minutes;
    double secondDigits;
};

constexpr std::uint64_t PowerOf(std::uint64_t base, int exponent) {
    std::uint64_t result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

// The digits of the 15-significant-digit text for 10^(IntegerDigits-1) <= value
// < 10^IntegerDigits, from the exact binary value: value·10^p rounded half to
// even, as the formatted text rounds. Exact, and far cheaper than formatting.
template <int IntegerDigits>
TextParts DigitsOfModerateValue(double value) {
    using Wide = unsigned __int128;
    constexpr int p = 15 - IntegerDigits;  // decimals in the text
    constexpr std::uint64_t decimalsScale = PowerOf(10, p);
    constexpr std::uint64_t afterNine = PowerOf(10, p - 9);

    // value = m·2^(biased − 1075) with the 53-bit significand m (value >= 1 is
    // normal).
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = 1075 - biased - p;  // value·10^p = m·5^p / 2^shift, shift > 0

    // Round half to even without a branch: adding half − 1, plus one more
    // when the truncated value is odd, carries exactly when it should.
    const Wide scaled = static_cast<Wide>(m) * PowerOf(5, p);
    const Wide odd = (scaled >> shift) & 1;
    const Wide rounded = (scaled + ((static_cast<Wide>(1) << (shift - 1)) - 1) + odd) >> shift;

    const auto digits = static_cast<std::uint64_t>(rounded);
    // The first nine decimals: two of minutes, seven of seconds. A carry into
    // the integer part (9.99…→10) leaves all decimals zero.
    const std::uint64_t nine = digits % decimalsScale / afterNine;
    return TextParts{static_cast<double>(digits / decimalsScale),
                     static_cast<double>(nine / 10000000), static_cast<double>(nine % 10000000)};
}

// Any other magnitude: through the formatted text itself.
TextParts DigitsOfFormattedValue(double value) {
    // Fifteen significant digits as d.dddddddddddddde±XX. The fixed form without
    // exponent follows from the exponent, so no locale is involved.
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    const char* exponentMark = text + 16;  // one digit, the point, fourteen digits
    int exponent = 0;
    std::from_chars(exponentMark + 1 + (exponentMark[1] == '+'), result.ptr, exponent);

    char significant[15];
    significant[0] = text[0];
    std::copy(text + 2, text + 16, significant + 1);

    // Digit i of the fixed-form text counted from the decimal point (negative
    // i before it, 0 the first decimal); digits the text lacks read as zeros.
    const int pointAfter = exponent + 1;  // significant digits before the point
    const auto digit = [&](int i) -> double {
        const int index = pointAfter + i;
        return index >= 0 && index < 15 ? significant[index] - '0' : 0;
    };
    const auto number = [&](int from, int count) {
        double n = 0.0;
        for (int i = from; i < from + count; ++i) {
            n = n * 10.0 + digit(i);
        }
        return n;
    };
    return TextParts{pointAfter > 0 ? number(-pointAfter, pointAfter) : 0.0, number(0, 2),
                     number(2, 7)};
}

}  // namespace

double PackedTextToDecimalDegrees(double packed) {
    checked::Finite(packed);
    const double magnitude = std::fabs(packed);
    const TextParts parts =
        magnitude >= 100.0 && magnitude < 1000.0 ? DigitsOfModerateValue<3>(magnitude)
        : magnitude >= 10.0 && magnitude < 100.0 ? DigitsOfModerateValue<2>(magnitude)
        : magnitude >= 1.0 && magnitude < 10.0   ? DigitsOfModerateValue<1>(magnitude)
                                                 : DigitsOfFormattedValue(magnitude);
    const double decimalDegrees =
        (parts.degrees + parts.minutes / 60.0) + parts.secondDigits / 360000000.0;
    return checked::Finite(packed < 0.0 ? -decimalDegrees : decimalDegrees);
}

}  // namespace wayfrel
