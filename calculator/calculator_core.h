#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wayfrel::calculator {

// The eleven input fields Text1 … Text11, in this order, as UTF-8 texts.
inline constexpr std::size_t kFieldCount = 11;
using Fields = std::array<std::string, kFieldCount>;

// The texts the fields hold in the window's design.
const Fields& DesignDefaults();

// The message shown when field `index` (0 for Text1) fails the check.
std::string_view FieldMessage(std::size_t index);

// Shown when the numbers pass the check but cannot be computed (overflow,
// division by zero): the window keeps its previous results. The calculator
// names the fields (ComputationFailedMessage); the other solvers say this.
inline constexpr std::string_view kComputationFailedMessage = "计算失败：输入数据无法计算";

// True when the whole text, leading and trailing blanks aside, is one number:
// an optional sign, digits with at most one ".", an optional exponent (E or D,
// either case, optional sign, digits). Empty and all-blank texts fail.
bool FieldPasses(std::string_view text);

// The text the angle is read from: the degrees as typed, ".", the minutes
// rounded to a whole number with at least two digits, the seconds × 100000
// rounded with at least seven digits. Throws ArithmeticError when the seconds
// are too large to scale. The minutes must have passed FieldPasses.
std::string AssembleAngleText(std::string_view degrees, std::string_view minutes,
                              std::string_view seconds);

// The packed angle ddd.mmsssssss read from AssembleAngleText.
double AssembleAngle(std::string_view degrees, std::string_view minutes, std::string_view seconds);

// A result in the pattern "0.000": three decimals, "." whatever the locale,
// no grouping, a minus sign only for values that do not round to zero.
std::string FormatResult(double value);

// The longest result the checked fields can give: both points lie within
// 10 km of the ellipsoid, so a shift component is at most 2 × (6378137 m +
// 10000 m) — eight digits before the point, and a minus sign.
inline constexpr std::string_view kLongestResult = "-12776274.000";

// The values handed to the shift solution, read from the fields.
struct ShiftInputs {
    double x = 0, y = 0, B84 = 0, L84 = 0, L0 = 0, H = 0, H84 = 0;
    std::string datumCode;
};

// Reads the values from fields that all passed the check; `datumCode` is the
// local datum ("54", "80" or "2000"). Throws ArithmeticError when a value does
// not fit a double.
ShiftInputs ReadShiftInputs(const Fields& fields, std::string_view datumCode);

// The solver the computation calls; SolveShiftParameters unless a test
// watches the call.
using ShiftSolver =
    std::function<void(double x, double y, double B84, double L84, double L0, double H, double H84,
                       double& DX, double& DY, double& DZ, std::string_view datumCode)>;

struct ComputeOutcome {
    enum class Kind { kBadField, kComputed, kFailed };
    Kind kind = Kind::kFailed;
    std::size_t badField = 0;  // kBadField: index of the first failing field
    std::string message;       // kBadField, kFailed: the text to show
    std::string warning;       // kComputed: a shift too long to be right, and its likely causes
    std::array<std::string, 3> results;  // kComputed: DX, DY, DZ as "0.000" texts
};

// The label a range message gives field `index`: "X", "Y", "xy-H", "B-°", …
std::string_view FieldLabel(std::size_t index);

// Why the value of field `index` (read from `text`) cannot be what it says:
// X 100,000–6,700,000 m; Y an easting of 100,000–900,000 m, perhaps after a
// zone number; heights −1,000–10,000 m; B 0–90°, L 0–180°, minutes and
// seconds 0 to below 60; Lo a packed angle of 0–180°. None when it can be.
std::optional<std::string> FieldRangeProblem(std::size_t index, std::string_view text,
                                             double value);

// The message for fields that all passed their checks yet cannot be computed
// together: names the fields, with their values as typed, that the failing
// step reads (the plane point X, Y, Lo into latitude and longitude; its
// height H（X、Y行）; the WGS-84 point B, L, H（B、L行）), in the form the
// range messages use; all seven when no one step fails on its own.
std::string ComputationFailedMessage(const Fields& fields, std::string_view datumCode);

// A shift longer than this (m) is reported with its likely causes.
inline constexpr double kSuspectShift = 1000.0;
std::string SuspectShiftWarning(double length);

// The whole "计  算" step on the local datum `datumCode` ("54", "80" or
// "2000"): checks the fields in order (FieldPasses, then FieldRangeProblem), stops at the first
// that fails; otherwise reads the values, solves and formats DX, DY, DZ.
ComputeOutcome Compute(const Fields& fields, std::string_view datumCode,
                       const ShiftSolver& solver = {});

}  // namespace wayfrel::calculator
