// The reverse run (WGS-84 to plane) against PROJ's CRS-to-CRS transformation:
// longlat on WGS-84 to tmerc on the local ellipsoid (+ellps=krass, IAG-75 as
// +a=6378140 +rf=298.257, +ellps=GRS80) with the shift as +towgs84. Grid: 18°
// to 54° N and up to 400 km either side of five central meridians; for the
// fused converter the run uses, also out to 35° of longitude.
#include <gtest/gtest.h>
#include <proj.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "geodesy/ellipsoid.h"
#include "geodesy/wgs84_to_plane.h"
#include "geodesy/wgs84_to_plane_converter.h"

namespace wayfrel {
namespace {

// Shortest round-trip decimal text, so the CRS definitions carry the exact doubles.
std::string Number(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// code selects our ellipsoid through EllipsoidFor, projEllipsoid is spliced into PROJ's target
// definition, and dx, dy, dz are the shift in metres used on both sides.
struct Datum {
    const char* code;
    const char* projEllipsoid;
    double dx, dy, dz;
};

// Datums 54 and 80 share the same shift, and 2000 uses zero translations.
constexpr Datum kDatums[] = {
    {"54", "+ellps=krass", -6, -110, -48},
    {"80", "+a=6378140 +rf=298.257", -6, -110, -48},
    {"2000", "+ellps=GRS80", 0, 0, 0},
};

// PROJ's transformation for one datum and meridian, in longitude-latitude
// degrees (in) and easting-northing metres (out).
class ProjWgs84ToPlane {
  public:
    // The source is WGS-84 longlat with a zero +towgs84, and the target carries the shift as
    // +towgs84 with zero rotations and scale, so that both ends tie to WGS-84 through a geocentric
    // shift.
    ProjWgs84ToPlane(const Datum& datum, double l0)
        : context_(proj_context_create()),
          source_("+proj=longlat +a=6378137 +b=6356752.3142 +towgs84=0,0,0 +no_defs +type=crs"),
          target_("+proj=tmerc +lat_0=0 +lon_0=" + Number(l0) + " +k=1 +x_0=500000 +y_0=0 " +
                  datum.projEllipsoid + " +towgs84=" + Number(datum.dx) + "," + Number(datum.dy) +
                  "," + Number(datum.dz) + ",0,0,0,0 +units=m +no_defs +type=crs") {
        PJ* raw = proj_create_crs_to_crs(context_, source_.c_str(), target_.c_str(), nullptr);
        if (raw != nullptr) {
            // Normalisation fixes the axis order to longitude-latitude in and easting-northing
            // out; it returns a new object, so the raw one is destroyed.
            transform_ = proj_normalize_for_visualization(context_, raw);
            proj_destroy(raw);
        }
        // transform_ keeps its nullptr initializer when either creation or normalisation fails,
        // and both cases throw after freeing the context.
        if (transform_ == nullptr) {
            proj_context_destroy(context_);
            throw std::runtime_error("PROJ rejected " + target_);
        }
    }
    ~ProjWgs84ToPlane() {
        proj_destroy(transform_);
        proj_context_destroy(context_);
    }
    ProjWgs84ToPlane(const ProjWgs84ToPlane&) = delete;
    ProjWgs84ToPlane& operator=(const ProjWgs84ToPlane&) = delete;

    // The PROJ string of the chosen operation, used to check which steps PROJ picked.
    std::string Definition() const { return proj_pj_info(transform_).definition; }

    // Input goes longitude first; the output easting v[0] lands in y and the northing v[1] in x,
    // the plane convention of these tests.
    void Forward(double lat, double lon, double h, double& x, double& y) const {
        const PJ_COORD out = proj_trans(transform_, PJ_FWD, proj_coord(lon, lat, h, 0));
        y = out.v[0];
        x = out.v[1];
    }
    void Inverse(double x, double y, double h, double& lat, double& lon) const {
        const PJ_COORD out = proj_trans(transform_, PJ_INV, proj_coord(y, x, h, 0));
        lon = out.v[0];
        lat = out.v[1];
    }

  private:
    pj_ctx* context_;
    std::string source_;
    std::string target_;
    PJ* transform_ = nullptr;
};

// The comparison is worth something only when PROJ really applies the shift
// on the height-aware geocentric path, not a "ballpark" null transformation.
TEST(ReverseAccuracy, ProjAppliesTheShiftGeocentrically) {
    // For datum 54 at 111°, the definition must hold a cart step, the shift as an inverse helmert
    // because it runs from WGS-84 to local, and the tmerc on krass.
    const ProjWgs84ToPlane proj(kDatums[0], 111);
    const std::string definition = proj.Definition();
    EXPECT_NE(definition.find("proj=cart"), std::string::npos) << definition;
    EXPECT_NE(definition.find("inv proj=helmert x=-6 y=-110 z=-48"), std::string::npos)
        << definition;
    EXPECT_NE(definition.find("proj=tmerc lat_0=0 lon_0=111 k=1 x_0=500000 y_0=0 ellps=krass"),
              std::string::npos)
        << definition;
}

struct Sample {
    std::string datum;
    double l0, x, y, km, mm;
};

TEST(ReverseAccuracy, AgreesWithProjTo400KmFromTheMeridian) {
    constexpr double kH = 2600;
    std::vector<Sample> samples;
    for (const Datum& datum : kDatums) {
        for (double l0 : {75.0, 111.0, 117.0, 123.0, 135.0}) {
            const ProjWgs84ToPlane proj(datum, l0);
            const Wgs84ToPlane ours(
                EllipsoidFor(datum.code),
                ReverseParameters{.lo = l0, .dx = datum.dx, .dy = datum.dy, .dz = datum.dz});
            // 20 northings from 1 995 000 to 5 985 000 m in 210 km steps and 81 offsets in 10 km
            // steps, matching the count checked at the end: 3 datums × 5 meridians × 20 × 81.
            for (double x = 1995000; x <= 5985000; x += 210000) {
                for (double offset = -400000; offset <= 400000; offset += 10000) {
                    // A WGS-84 point whose plane position PROJ puts at (x, y).
                    double lat = 0, lon = 0;
                    // Going back through PROJ's forward gives the plane position PROJ itself
                    // assigns to that latitude and longitude, so PROJ's own round-trip error does
                    // not count against ours.
                    proj.Inverse(x, 500000 + offset, kH, lat, lon);
                    double px = 0, py = 0;
                    proj.Forward(lat, lon, kH, px, py);
                    const PlaneCoordinates p = ours.Convert(lat, lon, kH);
                    samples.push_back({datum.code, l0, px, py, std::fabs(offset) / 1000,
                                       std::hypot(p.x - px, p.y - py) * 1000});
                }
            }
        }
    }
    // Setting the environment variable writes every sample to a text file; without it nothing is
    // written.
    if (const char* path = std::getenv("WAYFREL_REVERSE_ACCURACY_OUT")) {
        std::ofstream out(path);
        out << "# datum L0 x y km_from_central_meridian difference_mm\n";
        char line[160];
        for (const Sample& s : samples) {
            std::snprintf(line, sizeof line, "%s %g %.3f %.3f %.3f %.6f\n", s.datum.c_str(), s.l0,
                          s.x, s.y, s.km, s.mm);
            out << line;
        }
        // Checked after all lines are written, so a failed open or write is reported once.
        ASSERT_TRUE(out.good()) << path;
    }
    for (const Datum& datum : kDatums) {
        double worst = 0;
        for (const Sample& s : samples) {
            if (s.datum != datum.code) {
                continue;
            }
            // Without this guard a NaN would vanish, because std::max(worst, NaN) keeps worst.
            ASSERT_TRUE(std::isfinite(s.mm));
            EXPECT_LT(s.mm, 1.0) << s.datum << " L0 " << s.l0 << " x " << s.x << " y " << s.y;
            worst = std::max(worst, s.mm);
        }
        std::printf("%s: largest difference to 400 km: %.6f mm\n", datum.code, worst);
    }
    EXPECT_EQ(samples.size(), 3u * 5u * 20u * 81u);
}

// The fused converter of the reverse run against PROJ, from the meridian over
// the 3° and 6° zone edges out to 35° of longitude (the step-by-step
// conversion's reach, up to 3 700 km): its values alone (no millimetre guard)
// and, beside them, the step-by-step ones, which it follows to nanometres.
TEST(ReverseAccuracy, FusedConverterAgreesWithProjToTheZoneEdgeAndBeyond) {
    constexpr double kH = 2600;
    // The bands are half-open in |offset|, so each sample counts in exactly one; only the fused
    // values are held to limitMm, and the step-by-step ones are only reported.
    struct Band {
        double fromDegrees, toDegrees;
        double limitMm;  // asserted
        double worstFused = 0, worstStepByStep = 0, worstBetween = 0;
    };
    for (const Datum& datum : kDatums) {
        // Declared inside the datum loop so each datum starts with fresh worst values.
        Band bands[] = {{0, 3.0, 0.02}, {3.0, 10.0, 0.02}, {10.0, 35.0, 0.03}};
        for (double l0 : {75.0, 111.0, 135.0}) {
            const ProjWgs84ToPlane proj(datum, l0);
            const Wgs84ToPlaneConverter fused(
                EllipsoidFor(datum.code),
                ReverseParameters{.lo = l0, .dx = datum.dx, .dy = datum.dy, .dz = datum.dz});
            // Latitudes from 18° to about 53.7° in 1.7° steps and longitude offsets to ±34.9° in
            // 0.149° steps, set directly in longitude rather than derived from plane coordinates.
            for (double lat = 18.0; lat <= 54.0; lat += 1.7) {
                for (double offset = -34.9; offset <= 34.9; offset += 0.149) {
                    double px = 0, py = 0;
                    proj.Forward(lat, l0 + offset, kH, px, py);
                    PlaneCoordinates f;
                    // A false return from the fused path ends the test and names the latitude and
                    // offset.
                    ASSERT_TRUE(fused.ConvertFused(lat, l0 + offset, kH, f))
                        << lat << " " << offset;
                    const PlaneCoordinates e = fused.stepByStep().Convert(lat, l0 + offset, kH);
                    for (Band& band : bands) {
                        if (std::fabs(offset) >= band.fromDegrees &&
                            std::fabs(offset) < band.toDegrees) {
                            const double mm = std::hypot(f.x - px, f.y - py) * 1000;
                            ASSERT_TRUE(std::isfinite(mm));
                            EXPECT_LT(mm, band.limitMm)
                                << datum.code << " L0 " << l0 << " " << lat << " " << offset;
                            band.worstFused = std::max(band.worstFused, mm);
                            band.worstStepByStep = std::max(band.worstStepByStep,
                                                            std::hypot(e.x - px, e.y - py) * 1000);
                            band.worstBetween = std::max(band.worstBetween,
                                                         std::hypot(f.x - e.x, f.y - e.y) * 1000);
                        }
                    }
                }
            }
        }
        for (const Band& band : bands) {
            std::printf(
                "%s, %g° to %g° from the meridian: fused to PROJ %.6f mm, step by step "
                "to PROJ %.6f mm, fused to step by step %.2g mm\n",
                datum.code, band.fromDegrees, band.toDegrees, band.worstFused, band.worstStepByStep,
                band.worstBetween);
            // 2e-5 mm is 20 nm: in every band the fused result must follow the step-by-step one
            // that closely.
            EXPECT_LT(band.worstBetween, 2e-5) << datum.code;
        }
    }
}

}  // namespace
}  // namespace wayfrel
