#pragma once

#include <optional>
#include <string_view>

namespace wayfrel {

// A latitude or longitude field as surveyors write it, in decimal degrees: a
// whole decimal number ("31.625215", "-0.5", "1e1"), or degrees with the
// degree sign and optional minutes and seconds ("31°37′30.774″",
// "31°37'30.774\"", "31°37.5′", "31.5°"), with an optional leading sign that
// applies to the whole angle. Minutes and seconds must be below 60. Blanks
// around the field are ignored. Nothing else may follow: anything that is not
// such a field gives nothing. Exact to the double nearest each part; the sum
// is within one unit in the last place.
std::optional<double> ReadAngleField(std::string_view text);

}  // namespace wayfrel
