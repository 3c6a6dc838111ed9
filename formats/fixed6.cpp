#include "formats/fixed6.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace wayfrel {
namespace {

// An unsigned integer of two 64-bit words, enough for a 53-bit significand
// times 5⁶.
struct Wide {
    std::uint64_t hi;
    std::uint64_t lo;
};

Wide MultiplyBy15625(std::uint64_t m) {
    const std::uint64_t low = (m & 0xFFFFFFFFu) * 15625u;  // < 2⁴⁶
    const std::uint64_t high = (m >> 32) * 15625u;         // < 2³⁵
    const std::uint64_t lo = (high << 32) + low;
    const std::uint64_t carry = lo < low ? 1 : 0;
    return {(high >> 32) + carry, lo};
}

// The bits of `w` below bit k (0 < k < 128).
Wide LowBits(Wide w, int k) {
    if (k >= 64) {
        return {k == 64 ? 0 : w.hi & ((std::uint64_t{1} << (k - 64)) - 1), w.lo};
    }
    return {0, w.lo & ((std::uint64_t{1} << k) - 1)};
}

int Compare(Wide a, Wide b) {
    if (a.hi != b.hi) {
        return a.hi < b.hi ? -1 : 1;
    }
    return a.lo == b.lo ? 0 : (a.lo < b.lo ? -1 : 1);
}

// Writes 0 <= n < 100 as two digits.
char* PutTwoDigits(char* out, unsigned n) {
    out[0] = static_cast<char>('0' + n / 10);
    out[1] = static_cast<char>('0' + n % 10);
    return out + 2;
}

// "00" to "99".
constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes n < 10¹⁶ in decimal, pairs of digits from the right.
char* PutWhole(char* out, std::uint64_t n) {
    int digits = 1;
    for (std::uint64_t limit = 10; digits < 16 && n >= limit; limit *= 10) {
        ++digits;
    }
    char* const end = out + digits;
    char* at = end;
    while (n >= 100) {
        at -= 2;
        std::memcpy(at, kDigitPairs + 2 * (n % 100), 2);
        n /= 100;
    }
    if (n >= 10) {
        std::memcpy(at - 2, kDigitPairs + 2 * n, 2);
    } else {
        at[-1] = static_cast<char>('0' + n);
    }
    return end;
}

// Writes n < 10⁸ in decimal: its eight digits are made at once, two lanes of
// four, then four of two, then eight bytes, first digit in the lowest byte
// (quotients by multiplication: x/100 = x·10486 >> 20 for x < 43 699,
// x/10 = x·103 >> 10 for x < 179), and the leading zeros are shifted out.
// Stores eight bytes at `out`.
char* PutWholeBelow1e8(char* out, std::uint32_t n) {
    if constexpr (std::endian::native != std::endian::little) {
        return PutWhole(out, n);
    }
    std::uint64_t x = (n / 10000) | (std::uint64_t{n % 10000} << 32);
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007Fu;
    x = hundreds | ((x - 100 * hundreds) << 16);
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Fu;
    x = tens | ((x - 10 * tens) << 8);
    // Bytes of leading zeros, keeping one digit.
    const int zeros = x == 0 ? 7 : std::min(std::countr_zero(x) / 8, 7);
    const std::uint64_t ascii = (x | 0x3030303030303030u) >> (8 * zeros);
    std::memcpy(out, &ascii, 8);
    return out + (8 - zeros);
}

}  // namespace

char* WriteFixed6(char* first, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    // Values of 2⁴⁰ and more (and infinities, NaNs) go the general way; below,
    // value × 10⁶ rounds to an integer under 2⁶⁰.
    if (biasedExponent >= 1023 + 40) {
        return std::to_chars(first, first + kFixed6Room, value, std::chars_format::fixed, 6).ptr;
    }
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biasedExponent != 0) {
        significand |= std::uint64_t{1} << 52;
        exponent = biasedExponent - 1075;
    }
    // |value| × 10⁶ = significand × 5⁶ × 2^(exponent + 6), exactly; shift
    // right by k = −(exponent + 6) ≥ 1 and round to nearest, ties to even.
    const Wide product = MultiplyBy15625(significand);
    const int k = -(exponent + 6);
    std::uint64_t scaled = 0;
    if (k < 128) {
        if (k < 64) {
            scaled = (product.lo >> k) | (product.hi << (64 - k));
        } else {
            scaled = product.hi >> (k - 64);
        }
        const Wide half = k - 1 >= 64 ? Wide{std::uint64_t{1} << (k - 65), 0}
                                      : Wide{0, std::uint64_t{1} << (k - 1)};
        const int versusHalf = Compare(LowBits(product, k), half);
        if (versusHalf > 0 || (versusHalf == 0 && (scaled & 1) != 0)) {
            ++scaled;
        }
    }

    char* out = first;
    if ((bits >> 63) != 0) {
        *out++ = '-';
    }
    const std::uint64_t whole = scaled / 1000000;
    if (whole < 100) {
        // Latitudes and most longitudes: one or two digits without a call.
        if (whole >= 10) {
            out = PutTwoDigits(out, static_cast<unsigned>(whole));
        } else {
            *out++ = static_cast<char>('0' + whole);
        }
    } else {
        out = std::to_chars(out, out + 24, whole).ptr;
    }
    *out++ = '.';
    const auto decimals = static_cast<unsigned>(scaled % 1000000);
    out = PutTwoDigits(out, decimals / 10000);
    out = PutTwoDigits(out, decimals / 100 % 100);
    return PutTwoDigits(out, decimals % 100);
}

char* WriteFixed3(char* first, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    if (biasedExponent >= 1023 + 40) {
        return std::to_chars(first, first + kFixed3Room, value, std::chars_format::fixed, 3).ptr;
    }
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biasedExponent != 0) {
        significand |= std::uint64_t{1} << 52;
        exponent = biasedExponent - 1075;
    }
    // |value| × 10³ = significand × 5³ × 2^(exponent + 3), the product under
    // 2⁶⁰; shift right by k = −(exponent + 3) ≥ 10 and round to nearest, ties
    // to even. From k = 64 on the product is below half a unit: 0.
    const std::uint64_t product = significand * 125u;
    const int k = -(exponent + 3);
    std::uint64_t scaled = 0;
    if (k < 64) {
        scaled = product >> k;
        const std::uint64_t rest = product & ((std::uint64_t{1} << k) - 1);
        const std::uint64_t half = std::uint64_t{1} << (k - 1);
        // Without a branch: which way a coordinate rounds is a coin toss.
        scaled += static_cast<std::uint64_t>(rest > half) |
                  (static_cast<std::uint64_t>(rest == half) & scaled & 1);
    }

    char* out = first;
    if ((bits >> 63) != 0) {
        *out++ = '-';
    }
    // scaled < 2⁵⁰: at most 13 digits before the point; coordinates have at
    // most 8.
    const std::uint64_t whole = scaled / 1000;
    out = whole < 100000000 ? PutWholeBelow1e8(out, static_cast<std::uint32_t>(whole))
                            : PutWhole(out, whole);
    *out++ = '.';
    const auto decimals = static_cast<unsigned>(scaled % 1000);
    *out++ = static_cast<char>('0' + decimals / 100);
    std::memcpy(out, kDigitPairs + 2 * (decimals % 100), 2);
    return out + 2;
}

}  // namespace wayfrel
