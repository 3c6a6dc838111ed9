// Plane → WGS-84 with six decimals, as a GPX file holds it → plane again. The
// six decimals are 1e-6° (about 0.11 m of latitude); every point must come
// back within 0.15 m.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "formats/fixed6.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/three_parameter_shift.h"
#include "geodesy/wgs84_to_plane.h"

namespace wayfrel {
namespace {

constexpr double kLimitM = 0.15;

// The value as the GPX file writes it and a reader reads it back.
double ThroughSixDecimals(double degrees) {
    char text[kFixed6Room];
    const char* end = WriteFixed6(text, degrees);
    double back = 0;
    std::from_chars(text, end, back);
    return back;
}

struct Trip {
    const char* datum;
    double x, y, lo, h, dx, dy, dz;
};

// The distance in metres by which the point misses itself.
double RoundTripMiss(const Trip& t) {
    double B = 0, L = 0;
    PlaneToWgs84(t.x, t.y, B, L, t.lo, t.h, t.dx, t.dy, t.dz, t.datum);
    const Wgs84ToPlane back(EllipsoidFor(t.datum),
                            ReverseParameters{.lo = t.lo, .dx = t.dx, .dy = t.dy, .dz = t.dz});
    // The local height stands in for the WGS-84 one the file does not keep: the
    // two ellipsoids' normals differ by ~1e-5 rad, so metres of height move
    // the point by far less than a millimetre.
    const PlaneCoordinates p = back.Convert(ThroughSixDecimals(B), ThroughSixDecimals(L), t.h);
    return std::hypot(p.x - t.x, p.y - t.y);
}

struct Defaults {
    const char* datum;
    double dx, dy, dz;
};
// The window's shift defaults per datum.
constexpr Defaults kDatums[] = {{"54", -6, -110, -48}, {"80", -6, -110, -48}, {"2000", 0, 0, 0}};

TEST(ReverseRoundTrip, SampleList) {
    std::ifstream in(WAYFREL_FIXTURES_DIR "/sample-list.txt");
    ASSERT_TRUE(in.good());
    std::vector<std::pair<double, double>> points;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        double x = 0, y = 0;
        if (fields >> name >> x >> y) {
            points.emplace_back(x, y);
        }
    }
    ASSERT_EQ(points.size(), 15u);
    for (const Defaults& d : kDatums) {
        double worst = 0;
        for (const auto& [x, y] : points) {
            const double miss = RoundTripMiss({d.datum, x, y, 111, 2600, d.dx, d.dy, d.dz});
            EXPECT_LT(miss, kLimitM) << d.datum << " " << x << " " << y;
            worst = std::max(worst, miss);
        }
        std::printf("sample list, %s: largest miss %.4f m\n", d.datum, worst);
    }
}

TEST(ReverseRoundTrip, ThousandRandomPointsPerDatum) {
    std::mt19937_64 random(20260101);
    std::uniform_real_distribution<double> north(2000000, 6000000);  // about 18° to 54° N
    std::uniform_real_distribution<double> east(200000, 800000);     // 300 km either side
    std::uniform_real_distribution<double> height(-100, 5000);
    std::uniform_int_distribution<int> zone(25, 45);  // 3° meridians 75° to 135°
    for (const Defaults& d : kDatums) {
        double worst = 0;
        for (int i = 0; i < 1000; ++i) {
            const Trip t{d.datum,        north(random), east(random), 3.0 * zone(random),
                         height(random), d.dx,          d.dy,         d.dz};
            const double miss = RoundTripMiss(t);
            EXPECT_LT(miss, kLimitM) << d.datum << " x " << t.x << " y " << t.y << " L0 " << t.lo;
            worst = std::max(worst, miss);
        }
        std::printf("1000 random points, %s: largest miss %.4f m\n", d.datum, worst);
    }
}

}  // namespace
}  // namespace wayfrel
