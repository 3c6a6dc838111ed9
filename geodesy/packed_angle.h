#pragma once

namespace wayfrel {

// π to twelve significant digits, not π: the value every conversion of the
// built-in systems has always used (2.1·10⁻¹³ above π); it is part of their
// results, so every written digit depends on it.
inline constexpr double kTwelveDigitPi = 3.14159265359;

// Packed angle ddd.mmss… (degrees, two digits of minutes, seconds and their
// fraction) to radians. Throws ArithmeticError for a non-finite argument or result.
double DmsToRad(double packed);

// Radians to a packed angle. No rounding: an angle a hair below a whole minute
// keeps 59.999…″ in its seconds.
double RadToDms(double radians);

}  // namespace wayfrel
