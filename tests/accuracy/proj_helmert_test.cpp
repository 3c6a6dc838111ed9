// The seven-parameter shift against PROJ's helmert in the coordinate-frame
// convention: the earth-centred formula itself, the whole plane-to-WGS-84
// conversion over a grid, and parameters solved back from points that PROJ
// moved.
#include <gtest/gtest.h>
#include <proj.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "geodesy/cartesian.h"
#include "geodesy/common_point_solution.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/gauss_inverse.h"
#include "geodesy/packed_angle.h"
#include "geodesy/shift_model.h"
#include "tests/support/wgs84_geodetic.h"

namespace wayfrel {
namespace {

// Shortest round-trip decimal text, so PROJ parses back the exact double.
std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Translations go in as metres, rotations as PROJ helmert's arc-seconds, and the scale as +s in
// ppm; coordinate_frame fixes the sign convention of the rotations.
std::string HelmertStep(const SevenParameters& p) {
    return "+proj=helmert +x=" + Number(p.dx) + " +y=" + Number(p.dy) + " +z=" + Number(p.dz) +
           " +rx=" + Number(p.rx) + " +ry=" + Number(p.ry) + " +rz=" + Number(p.rz) +
           " +s=" + Number(p.ppm) + " +convention=coordinate_frame";
}

// One PROJ operation, created from its definition.
class Proj {
  public:
    // If creation fails the destructor will not run, so the context is freed here before throwing.
    explicit Proj(const std::string& definition)
        : context_(proj_context_create()), pj_(proj_create(context_, definition.c_str())) {
        if (pj_ == nullptr) {
            proj_context_destroy(context_);
            throw std::runtime_error("PROJ rejected " + definition);
        }
    }
    ~Proj() {
        proj_destroy(pj_);
        proj_context_destroy(context_);
    }
    // Deleted so the two handles are never freed twice.
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;

    // Passes the three coordinates in order with time 0; callers read the result from xyz or lpz,
    // depending on the operation's output.
    PJ_COORD Forward(double a, double b, double c) const {
        return proj_trans(pj_, PJ_FWD, proj_coord(a, b, c, 0));
    }

  private:
    pj_ctx* context_;
    PJ* pj_;
};

const SevenParameters kParameterSets[] = {
    {-15.4, 120.7, 80.2, 3.1, -4.2, 7.5, -6.3},
    {24, -140, -90, -1.2, 0.8, -2.9, 4.4},
    {300, -250, 120, 12, -15, 20, 35},
};

TEST(ProjHelmert, EarthCentredFormulaIsProjs) {
    std::mt19937_64 random(11);
    // Coordinates fill a cube ±6 400 km on each axis; the formula is linear, so the points need
    // not lie on the earth's surface.
    std::uniform_real_distribution<double> coordinate(-6.4e6, 6.4e6);
    for (const SevenParameters& p : kParameterSets) {
        const Proj helmert(HelmertStep(p));
        for (int i = 0; i < 1000; ++i) {
            const Coord3 local{coordinate(random), coordinate(random), coordinate(random)};
            const Coord3 ours = BursaWolfForward(local, p);
            const PJ_COORD theirs = helmert.Forward(local.C1, local.C2, local.C3);
            // ASSERT ends the whole test at the first miss of more than a micrometre.
            ASSERT_NEAR(ours.C1, theirs.xyz.x, 1e-6);
            ASSERT_NEAR(ours.C2, theirs.xyz.y, 1e-6);
            ASSERT_NEAR(ours.C3, theirs.xyz.z, 1e-6);
        }
    }
}

// Ground distance in mm between two WGS-84 positions a hair apart.
double HorizontalMm(double lat1, double lon1, double lat2, double lon2) {
    // WGS-84 semi-axes; e2 is the first eccentricity squared.
    const double a = 6378137.0, b = 6356752.3142;
    const double e2 = 1 - (b / a) * (b / a);
    const double phi = lat2 * M_PI / 180;
    const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
    // Wraps the longitude difference into ±180°, so 359.9999° and −0.0001° count as the same tiny
    // step.
    double dLon = lon1 - lon2;
    dLon -= 360 * std::round(dLon / 360);
    // The meridian radius a(1−e²)/w^1.5 and the parallel radius N·cos φ at the second point's
    // latitude turn the angle differences into metres; this holds only for small separations.
    const double north = (lat1 - lat2) * M_PI / 180 * a * (1 - e2) / std::pow(w, 1.5);
    const double east = dLon * M_PI / 180 * a / std::sqrt(w) * std::cos(phi);
    return std::hypot(north, east) * 1000;
}

// Within 200 km of the central meridian the three-parameter conversion agrees
// with PROJ to a millimetre; the rotations and scale must not add to that.
TEST(ProjHelmert, PlaneToWgs84WithSevenParametersAgreesOnAGrid) {
    double worst = 0;
    // Only datums 54 and 80 are run here, each with three meridians and three parameter sets.
    for (const char* datum : {"54", "80"}) {
        const Ellipsoid& e = EllipsoidFor(datum);
        for (double l0 : {75.0, 111.0, 123.0}) {
            for (const SevenParameters& p : kParameterSets) {
                // Inverse tmerc on the local ellipsoid, to earth-centred coordinates, the
                // seven-parameter helmert, then back to geodetic on WGS-84: the chain PlaneToWgs84
                // is compared with.
                const Proj pipeline(
                    "+proj=pipeline +step +inv +proj=tmerc +lat_0=0 +lon_0=" + Number(l0) +
                    " +k=1 +x_0=500000 +y_0=0 +a=" + Number(e.a) + " +b=" + Number(e.b) +
                    " +step +proj=cart +a=" + Number(e.a) + " +b=" + Number(e.b) + " +step " +
                    HelmertStep(p) + " +step +inv +proj=cart +a=6378137 +b=6356752.3142");
                // 15 northings from 1 995 000 to 5 985 000 m, and 21 eastings spanning 200 km
                // either side of the 500 000 m false easting.
                for (double x = 1995000; x <= 5985000; x += 285000) {
                    for (double offset = -200000; offset <= 200000; offset += 20000) {
                        const double y = 500000 + offset, h = 1234.5;
                        double B = 0, L = 0;
                        PlaneToWgs84(x, y, B, L, l0, h, p, datum);
                        // PROJ takes easting first and returns longitude and latitude in radians.
                        const PJ_COORD g = pipeline.Forward(y, x, h);
                        const double mm =
                            HorizontalMm(B, L, proj_todeg(g.lpz.phi), proj_todeg(g.lpz.lam));
                        worst = std::max(worst, mm);
                        EXPECT_LT(mm, 1.0) << datum << " " << l0 << " " << x << " " << y;
                    }
                }
            }
        }
    }
    std::printf("largest difference within 200 km, seven parameters: %.4f mm\n", worst);
}

using testing_support::Wgs84GeodeticOf;

TEST(ProjHelmert, ParametersComeBackFromPointsProjMoved) {
    for (const SevenParameters& p : kParameterSets) {
        const Proj helmert(HelmertStep(p));
        std::vector<CommonPoint> points;
        // A 5 by 3 grid of 15 points covering 200 by 160 km, with heights rising from 100 m to 300
        // m northward so that height is not constant.
        for (double x = 3400000; x <= 3600000; x += 50000) {
            for (double y = 420000; y <= 580000; y += 80000) {
                const double h = 100 + (x - 3400000) / 1000;
                // The point goes from plane to local geodetic, to local earth-centred, is moved by
                // PROJ, then goes back to WGS-84 geodetic, so the WGS-84 side of each common point
                // comes from PROJ alone.
                const Coord3 plane = GaussInverse(x, y, 111, "54");
                const Coord3 local = GeodeticToCartesian(plane.C1, plane.C2, h, "54");
                const PJ_COORD w = helmert.Forward(local.C1, local.C2, local.C3);
                const Coord3 g = Wgs84GeodeticOf({w.xyz.x, w.xyz.y, w.xyz.z});
                points.push_back({"", x, y, h, "54", 111, g.C1, g.C2, g.C3, AngleForm::kPacked});
            }
        }
        const auto solution = SolveCommonPoints(points, ShiftModelKind::kSevenParameters);
        const SevenParameters& got = solution.parameters;
        EXPECT_NEAR(got.dx, p.dx, 1e-4);
        EXPECT_NEAR(got.dy, p.dy, 1e-4);
        EXPECT_NEAR(got.dz, p.dz, 1e-4);
        EXPECT_NEAR(got.rx, p.rx, 1e-5);
        EXPECT_NEAR(got.ry, p.ry, 1e-5);
        EXPECT_NEAR(got.rz, p.rz, 1e-5);
        EXPECT_NEAR(got.ppm, p.ppm, 1e-5);
        // The points are exact, so the fitted shift must leave residuals below a micrometre.
        EXPECT_LT(solution.rmsHorizontal, 1e-6);
    }
}

}  // namespace
}  // namespace wayfrel
