#pragma once

#include <optional>
#include <string>

#include "calculator_core.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/common_point_solution.h"
#include "geodesy/four_parameter.h"
#include "geodesy/geoid_grid.h"
#include "geodesy/height_fit.h"
#include "geodesy/transformation_solution.h"

namespace wayfrel::calculator {

// Runs `solve` (a common-point solver) and turns what the solvers throw into
// the message shown: the solver's own Chinese reason (too few points, points
// on a line…), or kComputationFailedMessage for an arithmetic fault. None
// when it solved. The one place every solve command and window catches them.
template <class Solve>
std::optional<std::string> SolverFailure(Solve&& solve) {
    try {
        solve();
    } catch (const CommonPointError& e) {
        return e.what();
    } catch (const FourParameterError& e) {
        return e.what();
    } catch (const HeightFitError& e) {
        return e.what();
    } catch (const TransformationSolveError& e) {
        return e.what();
    } catch (const GeoidError& e) {
        return e.what();
    } catch (const ArithmeticError&) {
        return std::string(kComputationFailedMessage);
    }
    return std::nullopt;
}

}  // namespace wayfrel::calculator
