#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geodesy/common_point_solution.h"
#include "geodesy/system_projection.h"
#include "geodesy/transformation.h"

namespace wayfrel {

// One common point known in two systems, each side in its own system's form
// (plane X northing, Y easting, H; or geographic B, L in decimal degrees, H).
struct SystemCommonPoint {
    std::string name;  // UTF-8
    SystemPoint from;
    SystemPoint to;
    bool use = true;       // false: shown with its residuals, left out of the solution
    std::size_t line = 0;  // 1-based line (or table row) it came from
};

// A common point's line (or row) that cannot be read or used: its 1-based
// line, its name, and what is wrong in Chinese.
struct SystemCommonPointError {
    std::size_t line = 0;
    std::string name;
    std::string message;  // "第N行“name”：…"
};

// The seven fields of one line: name, the from-side's three, the to-side's
// three; X,Y,H or B,L,H as each side is plane or geographic (ReadSystemSide).
// `line` numbers the message.
std::variant<SystemCommonPoint, SystemCommonPointError> ReadSystemCommonPointFields(
    std::span<const std::string> fields, bool fromGeographic, bool toGeographic, std::size_t line);

// Every common point of a list (the common-point list's separators, heading
// and comment rules: CommonPointLines); the first bad line stops it. An empty
// list is an error of line 0.
std::variant<std::vector<SystemCommonPoint>, SystemCommonPointError> ReadSystemCommonPoints(
    std::string_view text, bool fromGeographic, bool toGeographic);

// A point outside its system's range (or with another zone number in Y).
class SystemCommonPointRangeError : public std::runtime_error {
  public:
    SystemCommonPointRangeError(std::size_t index, const std::string& message)
        : std::runtime_error(message), index_(index) {}
    std::size_t index() const { return index_; }  // into the points given

  private:
    std::size_t index_;
};

// The shift (3 or 7 parameters, coordinate frame, as SolveEarthCentredPairs)
// from `systems.source`'s earth-centred coordinates to `systems.target`'s,
// from the points' two sides; residuals north/east/up in the target's frame,
// the leave-one-out and data-snooping tests. What `solve --points --from --to`
// and the window 多点求转换参数 both compute.
// Throws SystemCommonPointRangeError for a point its system cannot take,
// CommonPointError (too few points, degenerate layout) and ArithmeticError as
// the solver does.
CommonPointSolution SolveSystemShift(const Transformation& systems,
                                     std::span<const SystemCommonPoint> points,
                                     ShiftModelKind model, const BlunderTestOptions& test = {});

// The points as the common-point report names them (name and use).
std::vector<CommonPoint> ReportedPoints(std::span<const SystemCommonPoint> points);

// `systems` with the solved shift as its direct part, named `name`: what a
// saved transformation keeps (text/saved_files.h).
Transformation SolvedTransformation(Transformation systems, const CommonPointSolution& solution,
                                    std::string name);

}  // namespace wayfrel
