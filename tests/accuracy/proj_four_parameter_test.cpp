// The four-parameter similarity against PROJ's affine transformation with
// the matching coefficients: PROJ takes (easting, northing), so
//   E' = y0 + a·E + b·N,   N' = x0 − b·E + a·N,   a = m·cos α, b = m·sin α.
// Also solved back from points that PROJ moved.
#include <gtest/gtest.h>
#include <proj.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "geodesy/four_parameter.h"

namespace wayfrel {
namespace {

// Shortest decimal text that reads back as the same double, so PROJ sees exactly the coefficients
// the test computes; 32 characters hold any double's shortest form.
std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string AffineStep(const FourParameters& p) {
    // Arc-seconds to radians: 3600 seconds become 1°, then π/180 rad.
    const double alpha = p.rotationSeconds / 3600.0 * M_PI / 180.0;
    // Scale is in parts per million, so a scalePpm of 20 gives m = 1.00002.
    const double m = 1.0 + p.scalePpm * 1e-6;
    const double a = m * std::cos(alpha);
    const double b = m * std::sin(alpha);
    return "+proj=affine +xoff=" + Number(p.y0) + " +yoff=" + Number(p.x0) + " +s11=" + Number(a) +
           " +s12=" + Number(b) + " +s21=" + Number(-b) + " +s22=" + Number(a);
}

// Owns one PROJ context and the operation created in it; the destructor releases both together.
class Proj {
  public:
    explicit Proj(const std::string& definition)
        : context_(proj_context_create()), pj_(proj_create(context_, definition.c_str())) {
        // A constructor that throws never runs the destructor, so the context is freed here before
        // the throw.
        if (pj_ == nullptr) {
            proj_context_destroy(context_);
            throw std::runtime_error("PROJ rejected " + definition);
        }
    }
    ~Proj() {
        proj_destroy(pj_);
        proj_context_destroy(context_);
    }
    // Copying would hand the same handles to two destructors and free them twice.
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;

    PlanePoint Forward(PlanePoint p) const {
        const PJ_COORD out = proj_trans(pj_, PJ_FWD, proj_coord(p.east, p.north, 0, 0));
        // PROJ answers easting in xy.x and northing in xy.y; the braces put them back in the
        // north-then-east order PlanePoint is built with here.
        return {out.xy.y, out.xy.x};
    }
    PlanePoint Inverse(PlanePoint p) const {
        const PJ_COORD out = proj_trans(pj_, PJ_INV, proj_coord(p.east, p.north, 0, 0));
        return {out.xy.y, out.xy.x};
    }

  private:
    pj_ctx* context_;
    PJ* pj_;
};

const FourParameters kSets[] = {
    {3.214, -2.871, 95.5, 23.4},
    {-250.0, 310.0, -300.0, 65.0},
    {12.3, -8.7, 61.0, -18.0},
};

TEST(ProjFourParameters, ForwardInverseAndSolvedAgreeWithAffine) {
    // The fixed seed draws the same 2000 points per parameter set on every run; worst spans all
    // three sets.
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> north(2.0e6, 5.5e6);
    std::uniform_real_distribution<double> east(2.0e5, 8.0e5);
    double worst = 0.0;
    for (const FourParameters& p : kSets) {
        SCOPED_TRACE(AffineStep(p));
        const Proj affine(AffineStep(p));
        std::vector<PlaneCommonPoint> points;
        for (int i = 0; i < 2000; ++i) {
            const PlanePoint from{north(random), east(random)};
            const PlanePoint ours = ApplyFourParameters(p, from);
            const PlanePoint theirs = affine.Forward(from);
            const double d = std::hypot(ours.north - theirs.north, ours.east - theirs.east);
            worst = std::max(worst, d);
            EXPECT_LT(d, 1e-4);
            // The inverse is checked against PROJ's inverse of PROJ's own forward result, so both
            // sides start from the same point.
            const PlanePoint back = InvertFourParameters(p, theirs);
            const PlanePoint theirsBack = affine.Inverse(theirs);
            EXPECT_LT(std::hypot(back.north - theirsBack.north, back.east - theirsBack.east), 1e-4);
            if (i < 6) {
                // A site of 6 points within a few km, moved by PROJ.
                const PlanePoint site{3500000.0 + 700.0 * i, 437000.0 + 1100.0 * (i % 3)};
                points.push_back({"P", site, affine.Forward(site), true});
            }
        }
        // The solver sees only these six pairs, so the parameters must come back to within the
        // tolerances below.
        const FourParameterSolution s = SolveFourParameters(points);
        EXPECT_NEAR(s.parameters.x0, p.x0, 1e-4);
        EXPECT_NEAR(s.parameters.y0, p.y0, 1e-4);
        // Rotation is compared in arc-seconds and scale in ppm, each to a hundredth of its unit.
        EXPECT_NEAR(s.parameters.rotationSeconds, p.rotationSeconds, 0.01);
        EXPECT_NEAR(s.parameters.scalePpm, p.scalePpm, 0.01);
    }
    std::printf("four parameters against PROJ affine: largest difference %.3g m\n", worst);
}

}  // namespace
}  // namespace wayfrel
