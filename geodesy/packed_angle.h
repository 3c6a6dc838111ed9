#pragma once

namespace wayfrel {

// The value of pi every conversion uses; it is part of the results.
inline constexpr double kPi = 3.14159265359;

// Packed angle ddd.mmss… (degrees, two digits of minutes, seconds and their
// fraction) to radians. Throws ArithmeticError for a non-finite argument or result.
double DmsToRad(double packed);

// Radians to a packed angle. No rounding: an angle a hair below a whole minute
// keeps 59.999…″ in its seconds.
double RadToDms(double radians);

}  // namespace wayfrel
