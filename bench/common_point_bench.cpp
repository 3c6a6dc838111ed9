// ns per common point of the whole multi-point solution (earth-centred
// coordinates, least squares, residuals, leave-one-out and blunder test) for
// 1,000 points in a 100 km square.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "geodesy/cartesian.h"
#include "geodesy/common_point_solution.h"
#include "geodesy/gauss_inverse.h"
#include "warm_heap.h"

namespace {

using wayfrel::CommonPoint;
using wayfrel::ShiftModelKind;

constexpr std::size_t kPoints = 1000;

// Builds common points whose WGS-84 side is computed from their plane side: plane to geodetic on
// datum "54" with central meridian 111, then to earth-centred, through the true seven parameters,
// and back to geodetic on "84" with noise.
std::vector<CommonPoint> CommonPoints(std::size_t count) {
    std::mt19937_64 engine(20261214);
    // Northings and eastings span a 100 km square around x 3 500 000, y 500 000.
    std::uniform_real_distribution<double> northing(3450000.0, 3550000.0);
    std::uniform_real_distribution<double> easting(450000.0, 550000.0);
    std::uniform_real_distribution<double> height(0.0, 3000.0);
    std::normal_distribution<double> noise(0.0, 0.02);
    const wayfrel::SevenParameters truth{-15.4, 120.7, 80.2, 3.1, -4.2, 7.5, -6.3};
    std::vector<CommonPoint> points;
    for (std::size_t i = 0; i < count; ++i) {
        CommonPoint p;
        p.x = northing(engine);
        p.y = easting(engine);
        p.H = height(engine);
        p.datumCode = "54";
        p.L0 = 111;
        const wayfrel::Coord3 plane = wayfrel::GaussInverse(p.x, p.y, p.L0, "54");
        const wayfrel::Coord3 local = wayfrel::GeodeticToCartesian(plane.C1, plane.C2, p.H, "54");
        const wayfrel::Coord3 w = wayfrel::BursaWolfForward(local, truth);
        // Noise of 2 cm per axis goes on the earth-centred coordinates, so the solution has
        // residuals to test instead of an exact fit.
        const wayfrel::Coord3 g = wayfrel::CartesianToGeodetic(
            w.C1 + noise(engine), w.C2 + noise(engine), w.C3 + noise(engine), "84");
        p.B84 = g.C1;
        p.L84 = g.C2;
        p.H84 = g.C3;
        // The geodetic values are kept as CartesianToGeodetic returns them, and this form tells
        // the solver to read them as packed angles.
        p.wgs84Form = wayfrel::AngleForm::kPacked;
        points.push_back(p);
    }
    return points;
}

void BM_SolveCommonPoints(benchmark::State& state) {
    // The points are built once, outside the timed loop, so only SolveCommonPoints is measured.
    const auto points = CommonPoints(kPoints);
    const auto model = static_cast<ShiftModelKind>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(wayfrel::SolveCommonPoints(points, model));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
    // kIsRate divides the point count by the elapsed time and kInvert turns that into time per
    // point: 1 000 points solved in 5 ms give 5 µs per point.
    state.counters["ns_per_point"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kPoints),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SolveCommonPoints)
    ->ArgName("model")
    ->Arg(static_cast<int>(ShiftModelKind::kSevenParameters))
    ->Arg(static_cast<int>(ShiftModelKind::kThreeParameters))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    wayfrel::bench::KeepLargeBlocksInHeap();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
