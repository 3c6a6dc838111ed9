/*
 * Wraps one PROJ pipeline that takes a plane point on a local ellipsoid to WGS-84 latitude and
 * longitude through a three-parameter earth-centred shift. The static Pipeline builds the
 * definition text. The constructor creates the context and the operation from it and throws if
 * PROJ rejects it; the destructor frees both. Convert handles one point and throws on PROJ's
 * failure, while ConvertInPlace runs whole arrays through proj_trans_generic and overwrites its
 * inputs.
 */
#include "tests/accuracy/proj_reference.h"

#include <proj.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace wayfrel::reference {

std::string ProjPlaneToWgs84::Pipeline(double l0, double a, double b, double dx, double dy,
                                       double dz) {
    // Shortest round-trip decimal form: PROJ reads back exactly our doubles.
    const auto number = [](double value) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        return std::string(text, end);
    };
    return "+proj=pipeline +step +inv +proj=tmerc +lat_0=0 +lon_0=" + number(l0) +
           " +k=1 +x_0=500000 +y_0=0 +a=" + number(a) + " +b=" + number(b) +
           " +step +proj=cart +a=" + number(a) + " +b=" + number(b) +
           " +step +proj=helmert +x=" + number(dx) + " +y=" + number(dy) + " +z=" + number(dz) +
           " +step +inv +proj=cart +a=6378137 +b=6356752.3142";
}

ProjPlaneToWgs84::ProjPlaneToWgs84(double l0, double a, double b, double dx, double dy, double dz)
    : context_(proj_context_create()),
      pipeline_(proj_create(context_, Pipeline(l0, a, b, dx, dy, dz).c_str())) {
    // The error text is read while the context still exists; the context is then freed, because a
    // throwing constructor skips the destructor.
    if (pipeline_ == nullptr) {
        const std::string reason =
            proj_context_errno_string(context_, proj_context_errno(context_));
        proj_context_destroy(context_);
        throw std::runtime_error("PROJ pipeline rejected: " + reason);
    }
}

ProjPlaneToWgs84::~ProjPlaneToWgs84() {
    proj_destroy(pipeline_);
    proj_context_destroy(context_);
}

void ProjPlaneToWgs84::Convert(double x, double y, double h, double& latitude,
                               double& longitude) const {
    // The inverse tmerc step takes easting first, then northing, in metres; the
    // height rides along as the third coordinate. The result is longitude,
    // latitude in radians.
    const PJ_COORD out = proj_trans(pipeline_, PJ_FWD, proj_coord(y, x, h, 0));
    // PROJ marks a failed transformation with HUGE_VAL in the first coordinate.
    if (out.v[0] == HUGE_VAL) {
        throw std::runtime_error("PROJ could not convert the point");
    }
    longitude = proj_todeg(out.lpzt.lam);
    latitude = proj_todeg(out.lpzt.phi);
}

void ProjPlaneToWgs84::ConvertInPlace(std::vector<double>& easting, std::vector<double>& northing,
                                      std::vector<double>& height) const {
    // The count comes from easting alone, so northing and height must have at least as many
    // elements.
    const std::size_t n = easting.size();
    // A stride of one double reads each array as contiguous values; the fourth coordinate is
    // absent.
    const std::size_t step = sizeof(double);
    proj_trans_generic(pipeline_, PJ_FWD, easting.data(), step, n, northing.data(), step, n,
                       height.data(), step, n, nullptr, 0, 0);
}

}  // namespace wayfrel::reference
