// Any system to any system against PROJ: zone change on the three plane
// datums, a user system with k0, false northing and projection height, and
// BJ-54 plane to CGCS2000 plane with a seven-parameter shift. Grids reach
// 400 km either side of the source meridian; each test prints its largest
// difference (the figures of docs/accuracy.md).
#include <gtest/gtest.h>
#include <proj.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "geodesy/arithmetic_error.h"
#include "geodesy/coordinate_system.h"
#include "geodesy/datum_table.h"
#include "geodesy/transformation.h"
#include "geodesy/wgs84_to_plane.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

class Proj {
  public:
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
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;

    PJ_COORD Forward(double a, double b, double c) const {
        return proj_trans(pj_, PJ_FWD, proj_coord(a, b, c, 0));
    }

  private:
    pj_ctx* context_;
    PJ* pj_;
};

CoordinateSystem Plane(Datum datum, double meridian, int prefix = 0) {
    CoordinateSystem s = StandardSystem(datum);
    GaussKrugerProjection p;
    p.centralMeridian = meridian;
    p.zonePrefix = prefix;
    s.projection = p;
    return s;
}

// PROJ's tmerc of a plane system (easting east, northing north).
std::string Tmerc(const CoordinateSystem& s) {
    const SystemEllipsoid e = EllipsoidOf(s);
    const GaussKrugerProjection& p = *s.projection;
    return "+proj=tmerc +lat_0=0 +lon_0=" + Number(p.centralMeridian) + " +k_0=" + Number(p.k0) +
           " +x_0=" + Number(p.falseEasting + p.zonePrefix * 1e6) +
           " +y_0=" + Number(p.falseNorthing) + " +a=" + Number(e.a + p.projectionHeight) +
           " +rf=" + Number(e.inverseFlattening);
}

std::string Cart(const CoordinateSystem& s) {
    const SystemEllipsoid e = EllipsoidOf(s);
    return "+proj=cart +a=" + Number(e.a) + " +rf=" + Number(e.inverseFlattening);
}

std::string Helmert(const SevenParameters& p) {
    return "+proj=helmert +x=" + Number(p.dx) + " +y=" + Number(p.dy) + " +z=" + Number(p.dz) +
           " +rx=" + Number(p.rx) + " +ry=" + Number(p.ry) + " +rz=" + Number(p.rz) +
           " +s=" + Number(p.ppm) + " +convention=coordinate_frame";
}

// The source grid: northings 2 000–6 000 km, eastings to 400 km either side
// of the source meridian every 20 km.
std::vector<SystemPoint> Grid(const CoordinateSystem& s) {
    const GaussKrugerProjection& p = *s.projection;
    std::vector<SystemPoint> points;
    for (double north = 2000000.0; north <= 6000000.0; north += 250000.0) {
        for (double offset = -400000.0; offset <= 400000.0; offset += 20000.0) {
            points.push_back(
                {north + p.falseNorthing, p.falseEasting + p.zonePrefix * 1e6 + offset, 100.0});
        }
    }
    return points;
}

// Largest plane distance (mm) between ours and PROJ's over the grid.
double LargestDifference(const Transformation& t, const std::string& pipeline) {
    const Transformer ours(t);
    const Proj theirs(pipeline);
    double largest = 0.0;
    const int zone = t.target.projection ? t.target.projection->zonePrefix : 0;
    for (const SystemPoint& p : Grid(t.source)) {
        const PJ_COORD b = theirs.Forward(p.y, p.x, p.h);
        SystemPoint a;
        try {
            a = ours.Convert(p);
        } catch (const ArithmeticError&) {
            // Refused only where the target's zone number cannot carry the
            // easting (it would read back as another zone).
            const double easting = b.xyz.x - zone * 1e6;
            EXPECT_TRUE(zone != 0 && (easting < 0.0 || easting >= 1e6)) << p.x << " " << p.y;
            continue;
        }
        largest = std::max(largest, std::hypot(a.x - b.xyz.y, a.y - b.xyz.x) * 1000.0);
    }
    return largest;
}

TEST(SystemTransformAccuracy, ZoneChangeOnEveryPlaneDatum) {
    struct Case {
        double fromMeridian;
        int fromPrefix;
        double toMeridian;
        int toPrefix;
    };
    const Case cases[] = {
        {114.0, 38, 117.0, 20},  // 3° zone 38 → 6° zone 20
        {117.0, 20, 114.0, 38},  // and back
        {114.0, 0, 117.0, 0},    // 3° → 6° meridian without zone numbers: the whole grid
        {111.0, 0, 112.5, 0},    // one meridian to another, no zone numbers
    };
    for (Datum datum : {Datum::kBeijing1954, Datum::kXian1980, Datum::kCgcs2000}) {
        for (const Case& c : cases) {
            Transformation t;
            t.source = Plane(datum, c.fromMeridian, c.fromPrefix);
            t.target = Plane(datum, c.toMeridian, c.toPrefix);
            const double mm = LargestDifference(
                t, "+proj=pipeline +step +inv " + Tmerc(t.source) + " +step " + Tmerc(t.target));
            std::printf("zone change %s %g→%g: %.6f mm\n",
                        std::string(DatumInfoOf(datum).option).c_str(), c.fromMeridian,
                        c.toMeridian, mm);
            EXPECT_LT(mm, 1.0);
        }
    }
}

TEST(SystemTransformAccuracy, UserSystemWithScaleFalseNorthingAndProjectionHeight) {
    CoordinateSystem user = Plane(Datum::kCgcs2000, 114.0);
    user.projection->k0 = 0.9999;
    user.projection->falseNorthing = -3000000.0;
    user.projection->projectionHeight = 2000.0;
    CoordinateSystem custom;
    custom.semiMajorAxis = 6378140.0;
    custom.inverseFlattening = 298.257;
    GaussKrugerProjection p;
    p.centralMeridian = 103.5;
    p.k0 = 1.0002;
    p.falseEasting = 300000.0;
    p.falseNorthing = 100000.0;
    p.projectionHeight = 2000.0;
    custom.projection = p;
    // Each from a plain Gauss-Krüger projection on its own ellipsoid.
    CoordinateSystem customPlain = custom;
    customPlain.projection = GaussKrugerProjection{};
    customPlain.projection->centralMeridian = 105.0;
    const Transformation cases[] = {
        {"", Plane(Datum::kCgcs2000, 114.0), user, std::nullopt, {}},
        {"", customPlain, custom, std::nullopt, {}},
    };
    for (const Transformation& t : cases) {
        const double mm = LargestDifference(
            t, "+proj=pipeline +step +inv " + Tmerc(t.source) + " +step " + Tmerc(t.target));
        std::printf("user system %s: %.6f mm\n", Tmerc(t.target).c_str(), mm);
        EXPECT_LT(mm, 1.0);
    }
}

TEST(SystemTransformAccuracy, Beijing1954PlaneToCgcs2000PlaneWithSevenParameters) {
    const SevenParameters shifts[] = {
        {-15.4, 120.7, 80.2, 3.1, -4.2, 7.5, -6.3},
        {24, -140, -90, -1.2, 0.8, -2.9, 4.4},
    };
    for (const SevenParameters& shift : shifts) {
        Transformation t;
        t.source = Plane(Datum::kBeijing1954, 114.0, 38);
        t.target = Plane(Datum::kCgcs2000, 114.0, 38);
        t.direct = shift;
        const double mm =
            LargestDifference(t, "+proj=pipeline +step +inv " + Tmerc(t.source) + " +step " +
                                     Cart(t.source) + " +step " + Helmert(shift) + " +step +inv " +
                                     Cart(t.target) + " +step " + Tmerc(t.target));
        std::printf("bj54 → cgcs2000, seven parameters: %.6f mm\n", mm);
        EXPECT_LT(mm, 1.0);
    }
}

TEST(SystemTransformAccuracy, ThroughWgs84WithEachDatumsShift) {
    // XA-80 with its three parameters → WGS-84 → BJ-54 with its own, the
    // earth-centred point carried through as PROJ's pipeline carries it: the
    // plane point and the height that comes out (BJ-54's ellipsoidal height).
    Transformation t;
    t.source = Plane(Datum::kXian1980, 111.0);
    t.target = Plane(Datum::kBeijing1954, 111.0);
    t.target.toWgs84 = {24.0, -123.0, -94.0};
    const Transformer ours(t);
    const Proj theirs("+proj=pipeline +step +inv " + Tmerc(t.source) + " +step " + Cart(t.source) +
                      " +step " + Helmert(t.source.toWgs84) + " +step +inv " +
                      Helmert(t.target.toWgs84) + " +step +inv " + Cart(t.target) + " +step " +
                      Tmerc(t.target));
    double plane = 0.0, height = 0.0;
    for (const SystemPoint& p : Grid(t.source)) {
        const SystemPoint a = ours.Convert(p);
        const PJ_COORD b = theirs.Forward(p.y, p.x, p.h);
        plane = std::max(plane, std::hypot(a.x - b.xyz.y, a.y - b.xyz.x) * 1000.0);
        height = std::max(height, std::fabs(a.h - b.xyz.z) * 1000.0);
    }
    std::printf("xa80 → wgs84 → bj54: %.6f mm, height %.6f mm\n", plane, height);
    EXPECT_LT(plane, 1e-3);
    EXPECT_LT(height, 1e-3);
}

// Large shifts, both ways: WGS-84 (latitude 20°–50°, within 3° of the
// meridian, heights 0, 100 and 2 000 m) to a plane system and back, against
// PROJ's pipeline (cart · helmert · cart · tmerc), plane distance and height;
// the way to the plane also against to-plane's own conversion (Wgs84ToPlane)
// where the datum is one of the table's.
TEST(SystemTransformAccuracy, LargeShiftsBothWaysAgainstProjAndToPlane) {
    struct Case {
        const char* what;
        CoordinateSystem system;
        double limitToPlane;  // mm, against PROJ on the way to the plane
    };
    CoordinateSystem bj54 = Plane(Datum::kBeijing1954, 117.0);
    bj54.toWgs84 = {598.1, 73.7, 418.2};
    CoordinateSystem bessel;
    bessel.semiMajorAxis = 6377397.155;
    bessel.inverseFlattening = 299.1528128;
    bessel.projection = GaussKrugerProjection{};
    bessel.projection->centralMeridian = 117.0;
    bessel.toWgs84 = {598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 6.7};
    // The seven parameters' way back is the exact inverse here and PROJ's
    // transposed matrix there: they part by the rotation squared times the
    // earth's radius, 0.9 mm for these 2.46″.
    const Case cases[] = {{"bj54 598/74/418", bj54, 0.001}, {"bessel seven", bessel, 1.0}};
    const CoordinateSystem wgs84 = StandardSystem(Datum::kWgs84);
    for (const Case& c : cases) {
        const CoordinateSystem& s = c.system;
        const Transformer toPlane(Transformation{"", wgs84, s, std::nullopt, {}});
        const Transformer toGps(Transformation{"", s, wgs84, std::nullopt, {}});
        const Proj projToPlane(
            "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart "
            "+ellps=WGS84 +step +inv " +
            Helmert(s.toWgs84) + " +step +inv " + Cart(s) + " +step " + Tmerc(s));
        const Proj projToGps("+proj=pipeline +step +inv " + Tmerc(s) + " +step " + Cart(s) +
                             " +step " + Helmert(s.toWgs84) +
                             " +step +inv +proj=cart +ellps=WGS84 +step +proj=unitconvert "
                             "+xy_in=rad +xy_out=deg");
        std::optional<Wgs84ToPlane> reverseRun;
        if (s.datum) {
            ReverseParameters parameters;
            parameters.lo = 117.0;
            parameters.dx = s.toWgs84.dx;
            parameters.dy = s.toWgs84.dy;
            parameters.dz = s.toWgs84.dz;
            reverseRun.emplace(DatumInfoOf(*s.datum).ellipsoid(), parameters);
        }
        double plane = 0.0, planeHeight = 0.0, back = 0.0, backHeight = 0.0, run = 0.0;
        for (double latitude = 20.0; latitude <= 50.0; latitude += 2.5) {
            for (double longitude = 114.0; longitude <= 120.0; longitude += 0.5) {
                for (double h : {0.0, 100.0, 2000.0}) {
                    const SystemPoint a = toPlane.Convert({latitude, longitude, h});
                    const PJ_COORD b = projToPlane.Forward(longitude, latitude, h);
                    plane = std::max(plane, std::hypot(a.x - b.xyz.y, a.y - b.xyz.x) * 1000.0);
                    planeHeight = std::max(planeHeight, std::fabs(a.h - b.xyz.z) * 1000.0);
                    if (reverseRun) {
                        const PlaneCoordinates r = reverseRun->Convert(latitude, longitude, h);
                        run = std::max(run, std::hypot(a.x - r.x, a.y - r.y) * 1000.0);
                        run = std::max(run, std::fabs(a.h - r.h) * 1000.0);
                    }
                    const SystemPoint g = toGps.Convert(a);
                    const PJ_COORD w = projToGps.Forward(a.y, a.x, a.h);
                    const double metresPerDegree = 6378137.0 * 3.14159265358979323846 / 180.0;
                    const double north = (g.x - w.lp.phi) * metresPerDegree;
                    const double east = (g.y - w.lp.lam) * metresPerDegree *
                                        std::cos(latitude * 3.14159265358979323846 / 180.0);
                    back = std::max(back, std::hypot(north, east) * 1000.0);
                    backHeight = std::max(backHeight, std::fabs(g.h - w.lpz.z) * 1000.0);
                }
            }
        }
        std::printf(
            "%s: to the plane %.6f mm (height %.6f mm), back %.6f mm (height %.6f mm); "
            "transform against to-plane %.6f mm\n",
            c.what, plane, planeHeight, back, backHeight, run);
        EXPECT_LT(plane, c.limitToPlane) << c.what;
        EXPECT_LT(planeHeight, c.limitToPlane) << c.what;
        EXPECT_LT(back, 1e-3) << c.what;
        EXPECT_LT(backHeight, 1e-3) << c.what;
        EXPECT_LT(run, 0.1) << c.what;
    }
}

// Position-vector parameters spelled as such (conv=pv) against PROJ's
// +convention=position_vector with the same numbers: the plane point to
// WGS-84 and back.
TEST(SystemTransformAccuracy, PositionVectorParametersAgainstProj) {
    const CoordinateSystem s = ParseSystemSpelling(
        "custom:a=6377397.155,rf=299.1528128,lo=117,dx=598.1,dy=73.7,dz=418.2,rx=-0.202,"
        "ry=-0.045,rz=2.455,ppm=6.7,conv=pv");
    const std::string helmert =
        "+proj=helmert +x=598.1 +y=73.7 +z=418.2 +rx=-0.202 +ry=-0.045 +rz=2.455 +s=6.7 "
        "+convention=position_vector";
    const Transformer toGps(Transformation{"", s, StandardSystem(Datum::kWgs84), std::nullopt, {}});
    const Proj theirs("+proj=pipeline +step +inv " + Tmerc(s) + " +step " + Cart(s) + " +step " +
                      helmert +
                      " +step +inv +proj=cart +ellps=WGS84 +step +proj=unitconvert +xy_in=rad "
                      "+xy_out=deg");
    double largest = 0.0;
    for (const SystemPoint& p : Grid(s)) {
        const SystemPoint g = toGps.Convert(p);
        const PJ_COORD w = theirs.Forward(p.y, p.x, p.h);
        const double metresPerDegree = 6378137.0 * 3.14159265358979323846 / 180.0;
        largest = std::max(largest, std::hypot((g.x - w.lp.phi) * metresPerDegree,
                                               (g.y - w.lp.lam) * metresPerDegree *
                                                   std::cos(g.x * 3.14159265358979323846 / 180.0)) *
                                        1000.0);
    }
    std::printf("position vector (conv=pv) against PROJ: %.6f mm\n", largest);
    EXPECT_LT(largest, 1e-3);
}

// The way back of seven parameters: Wayfrel inverts the small-angle matrix
// exactly (BursaWolfInverse), PROJ transposes it; at the earth's surface they
// part by the rotation squared times the radius.
TEST(SystemTransformAccuracy, SevenParametersWayBackAgainstProjsReverse) {
    for (double seconds : {1.0, 2.46, 10.0}) {
        const SevenParameters p{100.0, -50.0, 80.0, 0.0, 0.0, seconds, 3.0};
        const Proj reverse("+proj=pipeline +step +inv " + Helmert(p));
        double largest = 0.0;
        for (double longitude = 0.0; longitude < 360.0; longitude += 15.0) {
            const double l = longitude * 3.14159265358979323846 / 180.0;
            const Coord3 wgs{6378137.0 * std::cos(l), 6378137.0 * std::sin(l), 0.0};
            const Coord3 ours = BursaWolfInverse(wgs, p);
            const PJ_COORD theirs = reverse.Forward(wgs.C1, wgs.C2, wgs.C3);
            largest = std::max(largest, std::hypot(ours.C1 - theirs.xyz.x, ours.C2 - theirs.xyz.y,
                                                   ours.C3 - theirs.xyz.z) *
                                            1000.0);
        }
        const double radians = seconds * kRadiansPerArcSecond;
        std::printf("way back, rotation %g″: exact inverse against PROJ %.4f mm\n", seconds,
                    largest);
        EXPECT_NEAR(largest, radians * radians * 6378137.0 * 1000.0,
                    0.05 * radians * radians * 6378137.0 * 1000.0 + 1e-4);
    }
}

}  // namespace
}  // namespace wayfrel
