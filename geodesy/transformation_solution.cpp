/*
 * Solves a Transformation from common points. First, for any model other than four parameters
 * alone, it solves a 3- or 7-parameter shift from earth-centred pairs. Then come the local plane
 * and height parts. For those, each source point is sent through a Transformer built with the
 * solved shift, so the fits see points after the datum step. Each stepped grid position and height
 * is paired with the target point. The name table and parser map the enum values to and from "3",
 * "7", "4", "3+4" and "7+4".
 */
#include "transformation_solution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wayfrel {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// The zone number's part of an easting written with it, m.
double PrefixPart(const CoordinateSystem& system, double easting) {
    // Takes the zone number off only when the easting is at least 10⁶ m, so eastings with or
    // without it are accepted: with zone 38, 38 437 330 gives 38 000 000 and 437 330 gives 0.
    if (!system.projection || system.projection->zonePrefix == 0 || easting < 1e6) {
        return 0.0;
    }
    return system.projection->zonePrefix * 1e6;
}

}  // namespace

bool HasShiftPart(TransformationModel model) {
    return model != TransformationModel::kFour;
}

bool HasPlanePart(TransformationModel model) {
    return model == TransformationModel::kFour || model == TransformationModel::kThreeFour ||
           model == TransformationModel::kSevenFour;
}

std::string_view TransformationModelName(TransformationModel model) {
    switch (model) {
        case TransformationModel::kThree:
            return "3";
        case TransformationModel::kSeven:
            return "7";
        case TransformationModel::kFour:
            return "4";
        case TransformationModel::kThreeFour:
            return "3+4";
        case TransformationModel::kSevenFour:
            return "7+4";
    }
    // Reached only for a value outside the five enumerators, which then reads as three parameters.
    return "3";
}

std::optional<TransformationModel> TransformationModelFromName(std::string_view name) {
    for (TransformationModel m :
         {TransformationModel::kThree, TransformationModel::kSeven, TransformationModel::kFour,
          TransformationModel::kThreeFour, TransformationModel::kSevenFour}) {
        // Exact text match, so "3+4" must be written without spaces.
        if (name == TransformationModelName(m)) {
            return m;
        }
    }
    return std::nullopt;
}

TransformationSolution SolveTransformation(const CoordinateSystem& source,
                                           const CoordinateSystem& target,
                                           std::span<const SystemCommonPoint> points,
                                           const TransformationSolveOptions& options) {
    const bool plane = HasPlanePart(options.model);
    const bool geoid = options.geoid.present();
    // Rejected before any work, because the four parameters, the height fit and the geoid step all
    // work on the target's plane grid.
    if ((plane || options.height || geoid) && target.IsGeographic()) {
        throw TransformationSolveError(kLocalModelNeedsPlane);
    }
    TransformationSolution out;
    out.transformation.source = source;
    out.transformation.target = target;

    if (HasShiftPart(options.model)) {
        const SystemProjection from(source);
        const SystemProjection to(target);
        std::vector<EarthCentredPair> pairs;
        pairs.reserve(points.size());
        for (const SystemCommonPoint& p : points) {
            const GeodeticPoint a = from.ToGeodetic(p.from);
            const GeodeticPoint b = to.ToGeodetic(p.to);
            // Each pair carries the target point's latitude and longitude in radians, plus the
            // point's use flag.
            pairs.push_back({from.ToEarthCentred(a), to.ToEarthCentred(b),
                             b.latitude * kRadiansPerDegree, b.longitude * kRadiansPerDegree,
                             p.use});
        }
        const bool seven = options.model == TransformationModel::kSeven ||
                           options.model == TransformationModel::kSevenFour;
        out.shift = SolveEarthCentredPairs(
            pairs, seven ? ShiftModelKind::kSevenParameters : ShiftModelKind::kThreeParameters,
            options.test);
        // The solved shift is stored as direct, so the Transformer below applies it instead of
        // going through WGS-84.
        out.transformation.direct = out.shift->parameters;
    }
    if (!plane && !options.height && !geoid) {
        return out;
    }

    // Each source point through the datum step onto the target's grid (with a
    // height fit to come, the step's own height change kept: ζ = 0 here).
    Transformation datumStep{"", source, target, out.transformation.direct, {}};
    // A default height fit is emplaced so that ToLocal runs during the step and the step's own
    // height change is kept.
    if (options.height) {
        datumStep.local.height.emplace();
    }
    // The geoid model taken off each point's height as the chain takes it off.
    datumStep.local.geoid = options.geoid;
    const Transformer step(datumStep);
    std::vector<PlaneCommonPoint> planePoints;
    std::vector<HeightCommonPoint> heightPoints;
    for (const SystemCommonPoint& p : points) {
        SystemPoint grid;
        try {
            grid = step.Convert(p.from);
        } catch (const GeoidError& e) {
            // Rethrown with the common point's name, so the error shows which point the geoid grid
            // does not cover.
            throw GeoidError(e.NamedFor(p.name));
        }
        // Without a local model in the step, ToLocal leaves the zone number on, and it comes off
        // here. When ToLocal has already removed it, the easting is under 10⁶ m and nothing
        // changes.
        grid.y -= PrefixPart(target, grid.y);
        // The local grid: as given with four parameters; else the target's
        // own grid, its zone number taken off as the chain takes it off.
        const PlanePoint local{p.to.x, plane ? p.to.y : p.to.y - PrefixPart(target, p.to.y)};
        // Plane pairs map the stepped grid point to the given local point. Height pairs set the
        // stepped height against the target's given height at the local position.
        planePoints.push_back({p.name, {grid.x, grid.y}, local, p.use});
        heightPoints.push_back({p.name, local, grid.h, p.to.h, p.use});
    }
    if (plane) {
        out.plane = SolveFourParameters(planePoints, options.test);
        out.transformation.local.plane = out.plane->parameters;
    }
    if (options.height) {
        out.height = SolveHeightFit(heightPoints, *options.height, options.test);
        out.transformation.local.height = out.height->fit;
    }
    // The geoid is stored in every case that reaches here, so the solved transformation takes it
    // off as the solve did.
    out.transformation.local.geoid = options.geoid;
    return out;
}

}  // namespace wayfrel
