#include "wgs84_to_plane_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "arithmetic_error.h"
#include "ellipsoid.h"

namespace wayfrel {
namespace {

// A run as the window and to-plane set it up: a fixed or an automatic
// meridian, three or seven parameters.
struct RunCase {
    const char* name;
    ReverseParameters parameters;
};

const RunCase kRuns[] = {
    {"Lo 111, three parameters", {.lo = 111, .dx = -6, .dy = -110, .dz = -48}},
    {"Lo 117°30′, seven parameters",
     {.lo = 117.3, .dx = 24, .dy = -130, .dz = -92, .rx = 1.8, .ry = -2.4, .rz = 3.1, .ppm = 4.5}},
    {"automatic 3° zones with numbers",
     {.zoneWidth = ZoneWidth::kThree, .zonePrefix = true, .dx = 310, .dy = -420, .dz = 75}},
    {"automatic 6° zones",
     {.zoneWidth = ZoneWidth::kSix, .dx = -480, .dy = 260, .dz = 390, .ppm = -12}},
};

constexpr const char* kDatums[] = {"54", "80", "2000"};

std::string Millimetres(double value) {
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::string written(text, r.ptr);
    return written == "-0.000" ? "0.000" : written;
}

// The fused arithmetic against the step-by-step conversion on a grid over
// China and, for a fixed meridian, out to 35° of longitude from it, at
// heights from below sea level to above the highest summit.
TEST(Wgs84ToPlaneConverter, AgreesWithTheStepByStepConversionToNanometres) {
    for (const char* datum : kDatums) {
        for (const RunCase& run : kRuns) {
            const Wgs84ToPlaneConverter fused(EllipsoidFor(datum), run.parameters);
            const bool fixed = run.parameters.lo.has_value();
            double worst[3] = {0, 0, 0};
            int points = 0, outside = 0;
            for (double latitude = 15.05; latitude <= 56; latitude += 0.37) {
                const double centre = fixed ? PackedToDegrees(*run.parameters.lo) : 0.0;
                const double west = fixed ? centre - 34.9 : 73.0;
                const double east = fixed ? centre + 34.9 : 135.5;
                for (double longitude = west; longitude <= east; longitude += 0.0931) {
                    for (const double height : {-420.0, 0.0, 2600.0, 8850.0}) {
                        PlaneCoordinates f;
                        ++points;
                        if (!fused.ConvertFused(latitude, longitude, height, f)) {
                            ++outside;
                            continue;
                        }
                        const PlaneCoordinates e =
                            fused.stepByStep().Convert(latitude, longitude, height);
                        ASSERT_EQ(f.meridian, e.meridian) << latitude << " " << longitude;
                        ASSERT_EQ(f.zone, e.zone) << latitude << " " << longitude;
                        worst[0] = std::max(worst[0], std::fabs(f.x - e.x));
                        worst[1] = std::max(worst[1], std::fabs(f.y - e.y));
                        worst[2] = std::max(worst[2], std::fabs(f.h - e.h));
                    }
                }
            }
            std::printf(
                "%s, %s: %d points (%d step by step), largest differences x %.2g, "
                "y %.2g, h %.2g m\n",
                datum, run.name, points, outside, worst[0], worst[1], worst[2]);
            for (const double d : worst) {
                EXPECT_LT(d, 2e-8) << datum << " " << run.name;
            }
            // Only points at zone edges go step by step.
            EXPECT_LT(outside, points / 100) << datum << " " << run.name;
        }
    }
}

// Points whose step-by-step northing, easting or height lies within a few
// nanometres of a half millimetre, found by moving the point onto the
// edge: the fused values alone would be written differently now and then;
// Convert's texts are always the step-by-step ones.
TEST(Wgs84ToPlaneConverter, WritesTheSameMillimetresAtEveryRoundingEdge) {
    int rawDiffers = 0, edges = 0;
    for (const char* datum : kDatums) {
        for (const RunCase& run : kRuns) {
            const Wgs84ToPlaneConverter fused(EllipsoidFor(datum), run.parameters);
            const Wgs84ToPlane& exact = fused.stepByStep();
            for (int i = 0; i < 400; ++i) {
                double latitude = 20.0 + 0.0731 * i;
                double longitude = 110.0 + 0.01337 * i;
                double height = 100.0 + 17.3 * i;
                // Which coordinate is put on an edge: x (moving the latitude),
                // y (the longitude) or h (the height); Newton's steps with the
                // slope measured once.
                const int which = i % 3;
                double& moved = which == 0 ? latitude : which == 1 ? longitude : height;
                const auto value = [&] {
                    const PlaneCoordinates e = exact.Convert(latitude, longitude, height);
                    return which == 0 ? e.x : which == 1 ? e.y : e.h;
                };
                const double start = value();
                moved += 1e-6;
                const double slope = (value() - start) / 1e-6;
                moved -= 1e-6;
                const double edge = (std::floor(start * 1000.0) + 0.5) / 1000.0;
                for (int step = 0; step < 4; ++step) {
                    moved += (edge - value()) / slope;
                }
                const PlaneCoordinates e = exact.Convert(latitude, longitude, height);
                const PlaneCoordinates c = fused.Convert(latitude, longitude, height);
                ++edges;
                EXPECT_EQ(Millimetres(c.x), Millimetres(e.x)) << datum << " " << run.name;
                EXPECT_EQ(Millimetres(c.y), Millimetres(e.y)) << datum << " " << run.name;
                EXPECT_EQ(Millimetres(c.h), Millimetres(e.h)) << datum << " " << run.name;
                PlaneCoordinates f;
                if (fused.ConvertFused(latitude, longitude, height, f) &&
                    (Millimetres(f.x) != Millimetres(e.x) || Millimetres(f.y) != Millimetres(e.y) ||
                     Millimetres(f.h) != Millimetres(e.h))) {
                    ++rawDiffers;
                }
            }
        }
    }
    std::printf(
        "%d points on rounding edges: the fused values alone are written differently "
        "for %d\n",
        edges, rawDiffers);
    // The edges are met: without the guard some texts would differ.
    EXPECT_GT(rawDiffers, 0);
}

// Outside its domain the converter is the step-by-step conversion itself:
// the same results, the same refusals.
TEST(Wgs84ToPlaneConverter, OutsideItsDomainAndOnFaultsItIsTheStepByStepConversion) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Point {
        double latitude, longitude, height;
        bool fused;  // within the fused domain
    };
    const Point points[] = {
        {30, 111, 0, true},       {89.5, 111, 0, false}, {30, 111, 25000, false},
        {30, 111, -15000, false}, {30, 146.2, 0, false}, {30, 111 + 360, 0, true},
        {30, 111 - 360, 0, true}, {0, 111, 0, true},     {-45, 111, 0, true},
        {30, 150, 0, false},      {nan, 111, 0, false},  {30, inf, 0, false},
        {30, 111, -inf, false},   {90.5, 111, 0, false}, {-91, 111, 0, false},
    };
    const Wgs84ToPlaneConverter run(EllipsoidFor("54"),
                                    ReverseParameters{.lo = 111, .dx = -6, .dy = -110, .dz = -48});
    for (const Point& p : points) {
        const std::string where = std::to_string(p.latitude) + " " + std::to_string(p.longitude) +
                                  " " + std::to_string(p.height);
        PlaneCoordinates f;
        EXPECT_EQ(run.ConvertFused(p.latitude, p.longitude, p.height, f), p.fused) << where;
        std::optional<PlaneCoordinates> exact;
        try {
            exact = run.stepByStep().Convert(p.latitude, p.longitude, p.height);
        } catch (const ArithmeticError&) {
        }
        if (!exact) {
            EXPECT_THROW(run.Convert(p.latitude, p.longitude, p.height), ArithmeticError) << where;
            continue;
        }
        const PlaneCoordinates c = run.Convert(p.latitude, p.longitude, p.height);
        EXPECT_NEAR(c.x, exact->x, 2e-8) << where;
        EXPECT_NEAR(c.y, exact->y, 2e-8) << where;
        EXPECT_NEAR(c.h, exact->h, 2e-8) << where;
        EXPECT_EQ(c.meridian, exact->meridian) << where;
    }

    // Zone numbers: a fixed Lo without one is refused at once, an automatic
    // meridian without one when a point needs it.
    EXPECT_THROW(
        Wgs84ToPlaneConverter(
            EllipsoidFor("54"),
            ReverseParameters{.lo = 114, .zoneWidth = ZoneWidth::kSix, .zonePrefix = true}),
        ZoneNumberError);
    EXPECT_THROW(Wgs84ToPlaneConverter(EllipsoidFor("54"), ReverseParameters{.lo = inf}),
                 ArithmeticError);
    const Wgs84ToPlaneConverter europe(EllipsoidFor("2000"), ReverseParameters{.zonePrefix = true});
    EXPECT_THROW(europe.Convert(48, 11, 0), ZoneNumberError);
    EXPECT_NO_THROW(europe.Convert(30, 111, 0));
}

// Points right at zone edges take the meridian the step-by-step conversion
// takes, whichever side of the edge the shift puts them.
TEST(Wgs84ToPlaneConverter, ZoneEdgesGiveTheStepByStepMeridian) {
    for (const ZoneWidth width : {ZoneWidth::kThree, ZoneWidth::kSix}) {
        const double edge = width == ZoneWidth::kThree ? 112.5 : 114.0;
        for (const char* datum : kDatums) {
            const Wgs84ToPlaneConverter run(
                EllipsoidFor(datum),
                ReverseParameters{.zoneWidth = width, .zonePrefix = true, .dx = -6, .dy = -110});
            for (double offset = -0.01; offset <= 0.01; offset += 0.0000731) {
                const PlaneCoordinates c = run.Convert(31.2, edge + offset, 50);
                const PlaneCoordinates e = run.stepByStep().Convert(31.2, edge + offset, 50);
                ASSERT_EQ(c.meridian, e.meridian) << datum << " " << offset;
                ASSERT_EQ(c.zone, e.zone) << datum << " " << offset;
                EXPECT_NEAR(c.y, e.y, 2e-8) << datum << " " << offset;
            }
        }
    }
}

}  // namespace
}  // namespace wayfrel
