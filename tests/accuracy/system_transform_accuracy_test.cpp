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
#include <stdexcept>
#include <string>
#include <vector>

#include "geodesy/arithmetic_error.h"
#include "geodesy/coordinate_system.h"
#include "geodesy/datum_table.h"
#include "geodesy/transformation.h"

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
    // XA-80 with its three parameters → WGS-84 → BJ-54 with its own. The
    // height is each side's ellipsoidal height, so PROJ checks the two halves:
    // the source point and our target point, each at the given height, must
    // land on one WGS-84 point.
    Transformation t;
    t.source = Plane(Datum::kXian1980, 111.0);
    t.target = Plane(Datum::kBeijing1954, 111.0);
    t.target.toWgs84 = {24.0, -123.0, -94.0};
    const auto toWgs84 = [](const CoordinateSystem& s) {
        return "+proj=pipeline +step +inv " + Tmerc(s) + " +step " + Cart(s) + " +step " +
               Helmert(s.toWgs84) +
               " +step +inv +proj=cart +ellps=WGS84 +step +proj=unitconvert +xy_in=rad "
               "+xy_out=deg";
    };
    const Transformer ours(t);
    const Proj source(toWgs84(t.source)), target(toWgs84(t.target));
    double largest = 0.0;
    for (const SystemPoint& p : Grid(t.source)) {
        const SystemPoint b = ours.Convert(p);
        const PJ_COORD w1 = source.Forward(p.y, p.x, p.h);
        const PJ_COORD w2 = target.Forward(b.y, b.x, b.h);
        const double metresPerDegree = 6378137.0 * 3.14159265358979323846 / 180.0;
        const double north = (w1.lp.phi - w2.lp.phi) * metresPerDegree;
        const double east = (w1.lp.lam - w2.lp.lam) * metresPerDegree *
                            std::cos(w1.lp.phi * 3.14159265358979323846 / 180.0);
        largest = std::max(largest, std::hypot(north, east) * 1000.0);
    }
    std::printf("xa80 → wgs84 → bj54: %.6f mm\n", largest);
    EXPECT_LT(largest, 1.0);
}

}  // namespace
}  // namespace wayfrel
