#pragma once

#include <QCommandLineOption>

// The options that name coordinate systems and transformations, declared once
// for transform and solve (and for the shared option table they join).
namespace wayfrel {

inline QCommandLineOption FromSystemOption() {
    return {"from", "Source system: DATUM[:KEY=VALUE,…], a saved system's name, or a system file.",
            "system"};
}
inline QCommandLineOption ToSystemOption() {
    return {"to", "Target system, spelled as --from.", "system"};
}
inline QCommandLineOption ViaOption() {
    return {"via",
            "A saved transformation (solve --save), or a transformation file, between\n"
            "exactly these two systems, instead of each system's shift to WGS-84.",
            "name"};
}

// How a system is spelled, for the help of every command that takes one.
inline constexpr const char kSystemSpellingNote[] =
    "SYSTEM is DATUM[:KEY=VALUE,…], the name of a saved system, or a system file.\n"
    "DATUM: bj54, xa80, cgcs2000, wgs84, or custom (then a= and rf= are required).\n"
    "Keys: lo= central meridian (packed angle); zone3=N / zone6=N a standard zone\n"
    "(sets the meridian; Y then carries the zone number unless prefix=no);\n"
    "prefix=yes|no; k0= scale on the meridian (default 1); fe= false easting\n"
    "(default 500000); fn= false northing (default 0); h0= projection height\n"
    "(抵偿面, m: the ellipsoid is enlarged to a+h0 with the same flattening, as\n"
    "PROJ's +a= +rf=); dx= dy= dz= (m) rx= ry= rz= (″) ppm= the system's shift to\n"
    "WGS-84 (default: the datum's, -6/-110/-48 for bj54 and xa80, 0 for cgcs2000).\n"
    "Without lo or a zone the system is geographic (B, L in degrees, H).\n"
    "Examples: bj54:zone3=37  bj54:lo=111,dx=-6,dy=-110,dz=-48\n"
    "          cgcs2000:lo=114,h0=2000,fn=-3000000  wgs84\n";

}  // namespace wayfrel
