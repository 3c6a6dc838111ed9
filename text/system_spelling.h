#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "geodesy/coordinate_system.h"

namespace wayfrel {

// A coordinate system written as one word, as commands take it and saved
// files hold it:
//
//   DATUM[:KEY=VALUE[,KEY=VALUE…]]
//
// DATUM: bj54, xa80, cgcs2000, wgs84, or custom (then a= and rf= are
// required). Keys:
//   a=, rf=         the user ellipsoid's semi-major axis (m) and 1/f (custom only)
//   lo=             central meridian, packed angle ddd.mmss (111.3 = 111°30′)
//   zone3=N         3° zone N: meridian 3·N, zone number in front of the easting
//   zone6=N         6° zone N: meridian 6·N − 3, likewise
//   prefix=yes|no   zone number in front of the easting (with zone3/zone6 only)
//   k0=             scale on the central meridian (default 1)
//   fe=, fn=        false easting (default 500000 m), false northing (default 0 m)
//   h0=             projection height (抵偿面), m: the ellipsoid is enlarged to a + h0
//   dx= dy= dz=     shift to WGS-84, m; rx= ry= rz= arc-seconds; ppm=
//                   (default: the datum's starting shift, 0 for custom)
//   conv=cf|pv      the rotations' sense: coordinate frame (EPSG 1032, default)
//                   or position vector (EPSG 1033, the same rotations negated)
//   geoid=          a height model: egm96 or a grid file's path; the system's
//                   heights are then normal heights (h = H + ζ)
// Without lo or a zone the system is geographic (latitude, longitude, height)
// and k0, fe, fn, h0, prefix are refused. Numbers are read as the parameter
// fields are (ReadNumberField: "." whatever the locale); every value is
// checked against the ranges of coordinate_system.h.
//
// Throws SystemSpellingError naming the datum or key.
CoordinateSystem ParseSystemSpelling(std::string_view text);

// The shortest spelling that ParseSystemSpelling reads back as `system`:
// keys in the order above, defaults left out, numbers shortest round-trip
// ("." decimal point); lo as a packed angle to 10⁻⁸ (0.0001″).
std::string PrintSystemSpelling(const CoordinateSystem& system);

// A spelling that cannot be read; what() is a Chinese message naming the key
// (or the datum), key() the key ("" for the datum or the form).
class SystemSpellingError : public std::runtime_error {
  public:
    SystemSpellingError(const std::string& key, const std::string& message)
        : std::runtime_error(message), key_(key) {}
    const std::string& key() const { return key_; }

  private:
    std::string key_;
};

}  // namespace wayfrel
