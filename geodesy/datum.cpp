/*
 * Converts Gauss-Krüger plane coordinates on a local datum to WGS-84 latitude and longitude, and
 * solves the three translations between the datums from one point known in both. PlaneToWgs84 runs
 * GaussInverse, then GeodeticToCartesian, adds the shift, then runs CartesianToGeodetic, whose
 * packed angles PackedTextToDecimalDegrees turns into decimal degrees. SolveShiftParameters
 * follows the same path up to the earth-centred coordinates and returns WGS-84 minus local, the
 * sign PlaneToWgs84 adds back.
 */
#include "datum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "cartesian.h"
#include "checked_math.h"
#include "gauss_inverse.h"

namespace wayfrel {
// Reads a packed angle d…d.mmsssssss (two minute digits, then seconds with five decimals) from its
// rounded decimal text. For example, 30.1530 gives 30 + 15/60 + 30/3600 = 30.258333, even when its
// binary value lies a hair below 30.153.
double PackedTextToDecimalDegrees(double packed) {
    checked::Finite(packed);
    // Fifteen significant digits as d.dddddddddddddde±XX. The fixed form without
    // exponent follows from the exponent, so no locale is involved.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, std::fabs(packed),
                                      std::chars_format::scientific, 14);
    const char* exponentMark = text + 16;  // one digit, the point, fourteen digits
    int exponent = 0;
    // from_chars accepts a leading minus but no plus, so a '+' is stepped over.
    std::from_chars(exponentMark + 1 + (exponentMark[1] == '+'), result.ptr, exponent);

    char significant[15];
    significant[0] = text[0];
    std::copy(text + 2, text + 16, significant + 1);

    // Digit i of the fixed-form text, counted from the decimal point (negative
    // i before it, 0 the first decimal); digits the text lacks read as zeros.
    const int pointAfter = exponent + 1;  // significant digits before the point
    const auto digit = [&](int i) -> double {
        const int index = pointAfter + i;
        return index >= 0 && index < 15 ? significant[index] - '0' : 0;
    };
    const auto number = [&](int from, int count) {
        double value = 0.0;
        for (int i = from; i < from + count; ++i) {
            value = value * 10.0 + digit(i);
        }
        return value;
    };

    // With exponent 1, pointAfter is 2 and the degrees are the two digits before the point; below
    // one degree there are none.
    const double degrees = pointAfter > 0 ? number(-pointAfter, pointAfter) : 0.0;
    const double minutes = number(0, 2);
    const double secondDigits = number(2, 7);
    // The seven second digits hold seconds times 10⁵, so dividing by 3600·10⁵ turns them into
    // degrees.
    const double magnitude = (degrees + minutes / 60.0) + secondDigits / 360000000.0;
    return checked::Finite(packed < 0.0 ? -magnitude : magnitude);
}

void PlaneToWgs84(double x, double y, double& B, double& L, double L0, double H, double DX,
                  double DY, double DZ, std::string_view datumCode) {
    PlaneToWgs84(x, y, B, L, L0, H, DX, DY, DZ, EllipsoidFor(datumCode));
}

void PlaneToWgs84(double x, double y, double& B, double& L, double L0, double H, double DX,
                  double DY, double DZ, const Ellipsoid& local) {
    const Coord3 plane = GaussInverse(x, y, L0, local);
    const Coord3 localXyz = GeodeticToCartesian(plane.C1, plane.C2, H, local);
    const Coord3 wgs84 = CartesianToGeodetic(checked::Finite(localXyz.C1 + DX),
                                             checked::Finite(localXyz.C2 + DY),
                                             checked::Finite(localXyz.C3 + DZ),
                                             EllipsoidFor("84"));
    // B and L are written only after both conversions succeed, so a throw leaves the caller's
    // values unchanged.
    const double latitude = PackedTextToDecimalDegrees(wgs84.C1);
    const double longitude = PackedTextToDecimalDegrees(wgs84.C2);
    B = latitude;
    L = longitude;
}

void SolveShiftParameters(double x, double y, double B84, double L84, double L0, double H,
                          double H84, double& DX, double& DY, double& DZ,
                          std::string_view datumCode) {
    const Coord3 plane = GaussInverse(x, y, L0, datumCode);
    const Coord3 local = GeodeticToCartesian(plane.C1, plane.C2, H, datumCode);
    const Coord3 wgs84 = GeodeticToCartesian(B84, L84, H84, "84");
    const double dx = checked::Finite(wgs84.C1 - local.C1);
    const double dy = checked::Finite(wgs84.C2 - local.C2);
    const double dz = checked::Finite(wgs84.C3 - local.C3);
    DX = dx;
    DY = dy;
    DZ = dz;
}

}  // namespace wayfrel
