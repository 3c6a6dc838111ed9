/*
 * Tests the plane-to-WGS-84 wrapper against a direct PlaneToWgs84 call, the longitude fold at and
 * past 180°, the pass-through of geodetic failures, and the latitude and longitude ranges
 * CheckWgs84Point accepts.
 */
#include "run/plane_point.h"

#include <gtest/gtest.h>

#include <optional>

#include "geodesy/arithmetic_error.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/three_parameter_shift.h"

namespace wayfrel {
namespace {

// Lo 111, dx -6, dy -110, dz -48, h 2600; rx, ry, rz and ppm stay 0, so the shift is the
// three-parameter one.
const ConversionParameters kWindowDefaults{111, -6, -110, -48, 2600};

TEST(ConvertPlanePointTest, GivesWhatPlaneToWgs84GivesWithinTheFold) {
    const LatLon point = ConvertPlanePoint(3500532, 437330, kWindowDefaults, EllipsoidFor("54"));
    double B = 0, L = 0;
    // The three-parameter overload; EXPECT_EQ holds only because the seven-parameter path matches
    // it bit for bit when rotations and scale are 0, and L near 110 is untouched by the fold.
    PlaneToWgs84(3500532, 437330, B, L, 111, 2600, -6, -110, -48, "54");
    EXPECT_EQ(point.latitude, B);
    EXPECT_EQ(point.longitude, L);
    EXPECT_NEAR(point.latitude, 31.625215, 5e-7);
    EXPECT_NEAR(point.longitude, 110.339931, 5e-7);
}

TEST(ConvertPlanePointTest, WesternLongitudesComeOutNegative) {
    // A central meridian of 240° (packed) puts the point 120° west of Greenwich.
    const ConversionParameters west{240, 0, 0, 0, 0};
    // An easting of 500000 lies on the central meridian, so L is 240 before the fold, and 240 -
    // 360 gives -120.
    const LatLon point = ConvertPlanePoint(3500532, 500000, west, EllipsoidFor("54"));
    EXPECT_NEAR(point.longitude, -120, 1e-6);
    EXPECT_NEAR(point.latitude, 31.6, 0.1);
}

TEST(ConvertPlanePointTest, GeodeticFailuresPassThrough) {
    // So far outside any zone the geodetic computation fails, and ConvertPlanePoint lets the
    // ArithmeticError through.
    EXPECT_THROW(ConvertPlanePoint(1e300, 1e300, kWindowDefaults, EllipsoidFor("54")),
                 ArithmeticError);
}

TEST(FoldLongitudeTest, KeepsUpTo180AndTurnsLargerOnesWest) {
    EXPECT_EQ(FoldLongitude(180), 180);
    EXPECT_EQ(FoldLongitude(190), -170);
    EXPECT_EQ(FoldLongitude(-180), -180);
    EXPECT_EQ(FoldLongitude(359.5), -0.5);
}

TEST(CheckWgs84PointTest, AcceptsPossiblePointsAndFoldsTheirLongitude) {
    const struct {
        double latitude, longitude;
        std::optional<double> written;
    } cases[] = {
        {30.5, 190, -170},
        {30.5, 180, 180},
        {30.5, -180, -180},
        {90, 540, 180},
        {-90, 0, 0},
        {95, 10, std::nullopt},
        {-90.5, 10, std::nullopt},
        {0, -180.5, std::nullopt},
        {0, 540.25, std::nullopt},
    };
    // {90, 540, 180} traces the upper edge: 540 - 360 = 180, which the fold keeps, while 540.25
    // and -180.5 are refused before any fold.
    for (const auto& c : cases) {
        const auto point = CheckWgs84Point(c.latitude, c.longitude);
        ASSERT_EQ(point.has_value(), c.written.has_value()) << c.latitude << " " << c.longitude;
        if (point) {
            EXPECT_EQ(point->latitude, c.latitude);
            EXPECT_EQ(point->longitude, *c.written);
        }
    }
}

}  // namespace
}  // namespace wayfrel
