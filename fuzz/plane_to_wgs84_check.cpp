// GaussInverse and PlaneToWgs84 on any doubles: finite results in range, or
// ArithmeticError with the caller's outputs untouched.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/gauss_inverse.h"
#include "geodesy/three_parameter_shift.h"

namespace wayfrel::fuzz::plane_to_wgs84 {

int Check(const uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    // One input byte picks the code modulo 6, so all six codes are reached.
    static const char* const kCodes[] = {"54", "80", "84", "", "5", "99"};
    const char* code = kCodes[in.Byte() % 6];
    // Only "54", "80" and "84" count as known. "" and "5" are too short, and "99" starts with '9',
    // so either routine taking any of those three must throw.
    const bool known = code[0] != '\0' && code[1] != '\0' && code[0] != '9';
    const double x = in.Double(), y = in.Double(), l0 = in.Double(), h = in.Double();
    const double dx = in.Double(), dy = in.Double(), dz = in.Double();
    // Every input goes into the failure message, so a broken property shows the exact call that
    // broke it.
    const std::string args = std::string(code) + " x=" + Show(x) + " y=" + Show(y) +
                             " L0=" + Show(l0) + " H=" + Show(h) + " DX=" + Show(dx) +
                             " DY=" + Show(dy) + " DZ=" + Show(dz);

    try {
        const Coord3 c = GaussInverse(x, y, l0, code);
        WAYFREL_REQUIRE(known, args);
        // A successful inverse has only its third coordinate fixed at zero.
        WAYFREL_REQUIRE(std::isfinite(c.C1) && std::isfinite(c.C2) && c.C3 == 0.0, args);
    } catch (const ArithmeticError&) {
    }

    // Sentinels with distinctive bits: a failed run must not touch them.
    const double sentinelB = std::bit_cast<double>(uint64_t{0x4321DEADBEEF0001});
    // Negative zero equals positive zero under ==, so only the bit comparison below can tell
    // whether L was overwritten with 0.0.
    const double sentinelL = -0.0;
    double B = sentinelB, L = sentinelL;
    try {
        PlaneToWgs84(x, y, B, L, l0, h, dx, dy, dz, code);
        WAYFREL_REQUIRE(known, args);
        WAYFREL_REQUIRE(std::isfinite(B) && std::isfinite(L), args);
        WAYFREL_REQUIRE(B >= -90.0 && B <= 90.0, args + " B=" + Show(B));
        WAYFREL_REQUIRE(L >= 0.0 && L <= 360.0, args + " L=" + Show(L));
    } catch (const ArithmeticError&) {
        // Bits, not ==, so that writing +0.0 over L, or any value over B, is caught.
        WAYFREL_REQUIRE(std::bit_cast<uint64_t>(B) == std::bit_cast<uint64_t>(sentinelB) &&
                            std::bit_cast<uint64_t>(L) == std::bit_cast<uint64_t>(sentinelL),
                        args);
    }
    return 0;
}

}  // namespace wayfrel::fuzz::plane_to_wgs84
