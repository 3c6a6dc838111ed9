// Our plane-to-WGS-84 conversion against PROJ's exact transverse Mercator and
// geocentric conversions on the same ellipsoids and shift, over a grid from
// 18° to 54° N and up to 330 km either side of five central meridians.
// Beyond 280 km the difference is recorded, not asserted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "geodesy/ellipsoid.h"
#include "geodesy/three_parameter_shift.h"
#include "tests/accuracy/proj_reference.h"

namespace wayfrel {
namespace {

constexpr double kH = 2600, kDX = -6, kDY = -110, kDZ = -48;
constexpr double kAssertedKm = 280;

// Ground distance in mm between two WGS-84 positions a hair apart.
double HorizontalMm(double lat1, double lon1, double lat2, double lon2) {
    const double a = 6378137.0, b = 6356752.3142;
    const double e2 = 1 - (b / a) * (b / a);
    const double phi = lat2 * M_PI / 180;
    const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
    const double meridian = a * (1 - e2) / std::pow(w, 1.5);
    const double primeVertical = a / std::sqrt(w);
    double dLon = lon1 - lon2;
    dLon -= 360 * std::round(dLon / 360);
    const double north = (lat1 - lat2) * M_PI / 180 * meridian;
    const double east = dLon * M_PI / 180 * primeVertical * std::cos(phi);
    return std::hypot(north, east) * 1000;
}

struct Sample {
    std::string datum;
    double l0, x, y, lat, km, mm;
};

std::vector<Sample> RunGrid() {
    std::vector<Sample> samples;
    for (const char* datum : {"54", "80", "2000"}) {
        const Ellipsoid& local = EllipsoidFor(datum);
        // CGCS2000 is checked against GRS80 itself, whose b the table rounds to 0.1 mm.
        const double b =
            std::string(datum) == "2000" ? 6378137.0 * (1 - 1 / 298.257222101) : local.b;
        for (double l0 : {75.0, 111.0, 117.0, 123.0, 135.0}) {
            const reference::ProjPlaneToWgs84 proj(l0, local.a, b, kDX, kDY, kDZ);
            // Northings from about 18° to 54° N; eastings up to 330 km either side.
            for (double x = 1995000; x <= 5985000; x += 210000) {
                for (double offset = -330000; offset <= 330000; offset += 5000) {
                    const double y = 500000 + offset;
                    double B = 0, L = 0;
                    PlaneToWgs84(x, y, B, L, l0, kH, kDX, kDY, kDZ, datum);
                    double lat = 0, lon = 0;
                    proj.Convert(x, y, kH, lat, lon);
                    samples.push_back({datum, l0, x, y, lat, std::fabs(offset) / 1000,
                                       HorizontalMm(B, L, lat, lon)});
                }
            }
        }
    }
    return samples;
}

TEST(ProjAccuracy, PipelineIsTheOneDocumented) {
    EXPECT_EQ(reference::ProjPlaneToWgs84::Pipeline(117, 6378245, 6356863.0188, -6, -110, -48),
              "+proj=pipeline +step +inv +proj=tmerc +lat_0=0 +lon_0=117 +k=1 +x_0=500000 +y_0=0"
              " +a=6378245 +b=6356863.0188 +step +proj=cart +a=6378245 +b=6356863.0188"
              " +step +proj=helmert +x=-6 +y=-110 +z=-48"
              " +step +inv +proj=cart +a=6378137 +b=6356752.3142");
}

// Guards the comparison itself: with no shift and the WGS-84 ellipsoid on both
// sides, PROJ must put a point of the central meridian on it, at its known
// latitude, and a point east of it further east (a swapped axis or a unit
// slip would show at once).
TEST(ProjAccuracy, ReferenceAgreesOnTheCentralMeridian) {
    const reference::ProjPlaneToWgs84 proj(117, 6378137, 6356752.3142, 0, 0, 0);
    double lat = 0, lon = 0;
    proj.Convert(4000000, 500000, 0, lat, lon);
    EXPECT_NEAR(lon, 117, 1e-12);
    EXPECT_NEAR(lat, 36.1303, 0.0001);
    proj.Convert(4000000, 600000, 0, lat, lon);
    EXPECT_GT(lon, 118);  // east of the meridian, not north of the point
}

// The inverse series stops at D⁵ in longitude; the first omitted term,
// (61 + 662t² + 1320t⁴ + 720t⁶)·D⁷/5040 / cos B, grows with the seventh power
// of the distance from the central meridian and with latitude. This is its
// size on the ground, in mm (computed on the local ellipsoid at latitude B).
double OmittedSeventhOrderMm(const Ellipsoid& ell, double latitudeDegrees, double km) {
    const double phi = latitudeDegrees * M_PI / 180;
    const double ep2 = ell.ePrime * ell.ePrime;
    const double n = (ell.a * ell.a / ell.b) / std::sqrt(1 + ep2 * std::cos(phi) * std::cos(phi));
    const double t2 = std::tan(phi) * std::tan(phi);
    const double D = km * 1000 / n;
    const double term = (61 + 662 * t2 + 1320 * t2 * t2 + 720 * t2 * t2 * t2) * std::pow(D, 7) /
                        5040 / std::cos(phi);
    return term * n * std::cos(phi) * 1000;
}

double WorstWithin(const std::vector<Sample>& samples, double km) {
    double worst = 0;
    for (const Sample& s : samples) {
        if (s.km <= km) {
            worst = std::max(worst, s.mm);
        }
    }
    return worst;
}

TEST(ProjAccuracy, AgreesWithProjAcrossTheZone) {
    const std::vector<Sample> samples = RunGrid();
    ASSERT_FALSE(samples.empty());

    if (const char* path = std::getenv("WAYFREL_ACCURACY_OUT")) {
        std::ofstream out(path);
        out << "# datum L0 x y km_from_central_meridian difference_mm\n";
        char line[160];
        for (const Sample& s : samples) {
            std::snprintf(line, sizeof line, "%s %g %.3f %.3f %.3f %.6f\n", s.datum.c_str(), s.l0,
                          s.x, s.y, s.km, s.mm);
            out << line;
        }
        ASSERT_TRUE(out.good()) << path;
    }

    for (const Sample& s : samples) {
        ASSERT_TRUE(std::isfinite(s.mm));
        const auto where = [&] {
            return "datum " + s.datum + " L0 " + std::to_string(s.l0) + " x " +
                   std::to_string(s.x) + " y " + std::to_string(s.y);
        };
        // Within 200 km the series, the 10⁻⁵″ truncation of the seconds and
        // the eleven-decimal π together stay below a millimetre everywhere.
        if (s.km <= 200) {
            EXPECT_LT(s.mm, 1.0) << where();
        }
        // Up to 280 km nothing but the omitted seventh-order longitude term
        // may add to that millimetre: any other slip (a wrong coefficient, a
        // mixed-up eccentricity) would show far above it.
        if (s.km <= kAssertedKm) {
            const double allowance =
                1.0 + 1.1 * OmittedSeventhOrderMm(EllipsoidFor(s.datum), s.lat, s.km);
            EXPECT_LT(s.mm, allowance) << where();
        }
    }
    std::printf("largest difference within 150 km: %.4f mm\n", WorstWithin(samples, 150));
    std::printf("largest difference within 200 km: %.4f mm\n", WorstWithin(samples, 200));
    std::printf("largest difference within 280 km: %.4f mm\n", WorstWithin(samples, 280));
}

}  // namespace
}  // namespace wayfrel
