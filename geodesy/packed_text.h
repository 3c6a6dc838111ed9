#pragma once

namespace wayfrel {

// Converts a packed angle to decimal degrees through its decimal text: the
// value written with 15 significant digits, then degrees, two minute digits
// and seven second digits (seconds × 10⁵) read from that text. The seconds are
// truncated to 10⁻⁵″, never rounded up. Negative values convert by their
// magnitude with the sign restored.
double PackedTextToDecimalDegrees(double packed);

}  // namespace wayfrel
