/*
 * Tests SiteCalibration on synthetic calibrations. For each case, eight GPS points scattered about
 * a centre are projected by a calibration with no local model. They are then moved by known four
 * parameters and given a known height anomaly, and the four parameters and height fit are solved
 * from them. A calibration built from the solved model must reproduce the local points to 0.1 mm
 * and carry them back to the GPS points. A geographic system must be refused.
 */
#include "geodesy/site_calibration.h"

#include "geodesy/arithmetic_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace wayfrel {
namespace {

struct Case {
    const char* label;
    CoordinateSystem grid;
    GeographicPoint centre;
    FourParameters truth;
    // Coefficients of 1, u, v, u², uv and v², with u and v in km north and east of the centre's
    // local point.
    std::array<double, 6> anomaly;  // plane about the centre, m and m/km
    HeightFitKind kind;
};

// Builds a projected system on the datum's ellipsoid with its default shift, leaving the other
// projection fields at their defaults.
CoordinateSystem Zone(Datum datum, double meridian, double projectionHeight = 0.0) {
    CoordinateSystem s;
    s.datum = datum;
    s.projection =
        GaussKrugerProjection{.centralMeridian = meridian, .projectionHeight = projectionHeight};
    s.toWgs84 = DefaultShiftOf(datum).parameters;
    return s;
}

// GPS control points → the datum's zone → four parameters and a height fit
// solved from them → every point GPS → local → GPS.
TEST(SiteCalibration, SolvedFromGpsAndRoundTrips) {
    // Each case uses a different fit kind. Anomaly terms that are not written are zero, so {-8.0}
    // is a constant −8 m.
    const Case cases[] = {
        {"CGCS2000 3° zone, plane anomaly",
         Zone(Datum::kCgcs2000, 114.0),
         {30.6, 114.3, 40.0},
         {-3350.1, 1210.4, 95.0, 23.0},
         {-12.0, 0.01, -0.02},
         HeightFitKind::kPlane},
        {"BJ-54 with its shift, quadratic anomaly",
         Zone(Datum::kBeijing1954, 111.0),
         {31.5, 110.4, 600.0},
         {4.5, -2.25, -180.0, -41.0},
         {25.0, 0.02, 0.03, 0.001, 0.0, -0.002},
         HeightFitKind::kQuadratic},
        {"WGS-84, projection height 2,000 m",
         Zone(Datum::kWgs84, 117.0, 2000.0),
         {40.0, 116.8, 2100.0},
         {10.0, 20.0, 30.0, 40.0},
         {-8.0},
         HeightFitKind::kConstant},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SiteCalibration national(c.grid, {});
        // The same seed for each case gives every case the same pattern of offsets.
        std::mt19937_64 random(21);
        // 0.02° of latitude is about 2.2 km. The height offset 50 × ±0.02 spans ±1 m.
        std::uniform_real_distribution<double> offset(-0.02, 0.02);  // degrees: about ±2 km
        std::vector<GeographicPoint> gps;
        std::vector<PlaneCommonPoint> plane;
        std::vector<HeightCommonPoint> height;
        // The centre's local grid point is the origin of u and v.
        const PlanePoint centre = [&] {
            const LocalGridPoint g = national.ToGrid(c.centre);
            const PlanePoint p = ApplyFourParameters(c.truth, {g.north, g.east});
            return p;
        }();
        for (int i = 0; i < 8; ++i) {
            const GeographicPoint p{c.centre.latitude + offset(random),
                                    c.centre.longitude + offset(random),
                                    c.centre.height + 50.0 * offset(random)};
            gps.push_back(p);
            const LocalGridPoint g = national.ToGrid(p);
            const PlanePoint local = ApplyFourParameters(c.truth, {g.north, g.east});
            // Kilometres, so that a[1] and a[2] are in m/km. A point 1500 m north of the centre on
            // the east line gives u = 1.5, and the plane case gives ζ = −12 + 0.01·1.5 = −11.985
            // m.
            const double u = (local.north - centre.north) / 1000.0;
            const double v = (local.east - centre.east) / 1000.0;
            const auto& a = c.anomaly;
            const double zeta =
                a[0] + a[1] * u + a[2] * v + a[3] * u * u + a[4] * u * v + a[5] * v * v;
            plane.push_back({"C", {g.north, g.east}, local, true});
            // The local height is the ellipsoidal height minus the anomaly, which is what the fit
            // must recover.
            height.push_back({"C", local, g.height, g.height - zeta, true});
        }
        const FourParameterSolution four = SolveFourParameters(plane);
        EXPECT_NEAR(four.parameters.rotationSeconds, c.truth.rotationSeconds, 0.01);
        EXPECT_NEAR(four.parameters.scalePpm, c.truth.scalePpm, 0.01);
        const HeightFitSolution fit = SolveHeightFit(height, c.kind);
        // The anomaly lies exactly in the chosen fit kind, so only rounding remains in the
        // residuals.
        EXPECT_LT(fit.rms, 1e-4);

        const SiteCalibration site(c.grid, {four.parameters, fit.fit});
        for (std::size_t i = 0; i < gps.size(); ++i) {
            // ToLocal must reproduce what ToGrid, the true four parameters and the anomaly gave.
            const LocalGridPoint local = site.ToLocal(gps[i]);
            EXPECT_NEAR(local.north, plane[i].to.north, 1e-4);
            EXPECT_NEAR(local.east, plane[i].to.east, 1e-4);
            EXPECT_NEAR(local.height, height[i].local, 1e-4);
            const GeographicPoint back = site.ToWgs84(local);
            // 1 mm is about 9·10⁻⁹ degrees; the round trip is far inside it.
            EXPECT_NEAR(back.latitude, gps[i].latitude, 1e-10);
            EXPECT_NEAR(back.longitude, gps[i].longitude, 1e-10);
            EXPECT_NEAR(back.height, gps[i].height, 1e-6);
        }
    }
}

TEST(SiteCalibration, GeographicSystemRefused) {
    CoordinateSystem geographic;
    geographic.datum = Datum::kWgs84;
    // No projection is set, so the constructor throws.
    EXPECT_THROW({ const SiteCalibration site(geographic, LocalModel{}); }, ArithmeticError);
}

}  // namespace
}  // namespace wayfrel
