#pragma once

namespace wayfrel {

// Why a run stopped.
enum class StopCause {
    EmptyList,           // the list holds nothing but blanks, separators and line breaks
    NoComma,             // the whole list holds no separator
    NoPoints,            // the list holds a heading line and nothing else
    NoSeparator,         // a non-empty line holds no separator
    OneComma,            // a line holds only one separator
    ParameterNotNumber,  // one of Lo, dx, dy, dz, H, rx, ry, rz, ppm is not a number
    NotNumber,           // a coordinate field is not a whole number
    Implausible,         // a plane point's zone number, easting or X is impossible
    OutOfRange,          // a WGS-84 line's latitude or longitude is impossible
    NotConvertible,      // the conversion of a line failed (ArithmeticError)
};

}  // namespace wayfrel
