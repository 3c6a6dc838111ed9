#pragma once

#include <span>
#include <string>

#include "geodesy/common_point_solution.h"
#include "geodesy/shift_model.h"

namespace wayfrel::calculator {

// A number in fixed notation with `decimals` decimals, "." whatever the
// locale, no minus sign when it rounds to zero. Throws ArithmeticError for a
// non-finite value.
std::string FormatFixed(double value, int decimals);

// The parameters as `wayfrel convert` takes them: "--dx 78.268 --dy -94.685
// --dz -57.174" (metres to the millimetre, as the calculator shows them), and
// for the seven-parameter model " --rx … --ry … --rz … --ppm …" (arc-seconds
// and ppm to 10⁻⁶, some 3·10⁻⁵ m at the earth's radius).
std::string ConvertOptions(const SevenParameters& parameters, ShiftModelKind model);

// The parameters as a two-line labelled table, tab-separated: the names with
// their units ("dx (m)", "rx (″)", "尺度 (ppm)"), then the values (metres to
// the millimetre, arc-seconds to 10⁻⁴, ppm to 10⁻³); only dx, dy, dz for the
// three-parameter model.
std::string ParameterTable(const SevenParameters& parameters, ShiftModelKind model);

// The whole result as text, lines ending in "\n": the ConvertOptions line; a
// tab-separated table with one row per point (name, north, east, up,
// horizontal residual and the horizontal residual with the point left out, in
// metres to the millimetre; "-" where there is none; "（未用）" after the name
// of a point left out); the RMS line; one line per probable blunder; the
// conditioning warning when there is one. `points` are the points solved.
std::string CommonPointReport(std::span<const CommonPoint> points,
                              const CommonPointSolution& solution);

}  // namespace wayfrel::calculator
