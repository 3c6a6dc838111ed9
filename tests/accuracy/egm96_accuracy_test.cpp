// EGM96 ζ as Wayfrel interpolates it against PROJ's geoid model for the same
// grid (EPSG:4979 → EPSG:4326 + EGM96 height 5773, which PROJ resolves to
// proj-data's egm96_15.gtx): H = h − ζ, so ζ = −H for h = 0.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <string>

#include "formats/gdal_geoid.h"

namespace wayfrel {
namespace {

TEST(Egm96Accuracy, AGridOverChinaAgreesWithProjWithinAMillimetre) {
    if (!FindEgm96()) {
        GTEST_SKIP() << "proj-data is not installed";
    }
    PJ_CONTEXT* context = proj_context_create();
    proj_context_set_enable_network(context, 0);
    PJ* operation = proj_create_crs_to_crs(context, "EPSG:4979", "EPSG:4326+5773", nullptr);
    ASSERT_NE(operation, nullptr);
    const std::shared_ptr<const GeoidGrid> grid = LoadGeoidGrid(kEgm96Spelling);
    double worst = 0.0;
    int count = 0;
    for (double latitude = 18.03; latitude <= 53.6; latitude += 0.37) {
        for (double longitude = 73.41; longitude <= 135.1; longitude += 0.53) {
            const PJ_COORD in = proj_coord(latitude, longitude, 0.0, 0.0);
            const PJ_COORD out = proj_trans(operation, PJ_FWD, in);
            ASSERT_TRUE(std::isfinite(out.v[2]));
            if (count == 0) {
                // A ballpark operation (no grid) would leave the height as it is.
                PJ* used = proj_trans_get_last_used_operation(operation);
                ASSERT_NE(used, nullptr);
                const std::string definition = proj_pj_info(used).definition;
                EXPECT_NE(definition.find("egm96_15"), std::string::npos) << definition;
                proj_destroy(used);
            }
            const double zeta = GeoidHeight(*grid, "", latitude, longitude);
            worst = std::max(worst, std::fabs(zeta + out.v[2]));
            ++count;
        }
    }
    std::printf("EGM96 over China: %d points, largest difference from PROJ %.3g m\n", count, worst);
    EXPECT_LE(worst, 0.001);
    EXPECT_GT(count, 10000);
    proj_destroy(operation);
    proj_context_destroy(context);
}

}  // namespace
}  // namespace wayfrel
