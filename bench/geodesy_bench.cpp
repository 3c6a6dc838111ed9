// ns per point of the inverse projection and of the whole plane-to-WGS-84
// conversion over 100,000 fixed in-zone points.
#include <benchmark/benchmark.h>

#include "bench_points.h"
#include "geodesy/gauss_inverse.h"
#include "geodesy/three_parameter_shift.h"

namespace {

using wayfrel::bench::InZonePoints;

// The same count sizes the generated point list and scales the per-point rates, so changing it
// keeps both benchmarks consistent.
constexpr std::size_t kPoints = 100000;

void SetPerPoint(benchmark::State& state) {
    // Each timed iteration converts every point once, so the item total is iterations times
    // kPoints; 3 iterations give 300,000 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
    // kIsRate divides the point total by the elapsed seconds, and kInvert flips that into seconds
    // per point; 300,000 points in 0.03 s read as 1e-7 s, i.e. 100 ns.
    state.counters["ns_per_point"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kPoints),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GaussInverse(benchmark::State& state) {
    // The points are generated before the timed loop, so only the projection is measured.
    const auto points = InZonePoints(kPoints);
    for (auto _ : state) {
        for (const auto& p : points) {
            benchmark::DoNotOptimize(wayfrel::GaussInverse(p.x, p.y, 111.0, "54"));
        }
    }
    SetPerPoint(state);
}
BENCHMARK(BM_GaussInverse)->Unit(benchmark::kMillisecond);

void BM_PlaneToWgs84(benchmark::State& state) {
    const auto points = InZonePoints(kPoints);
    // B and L are overwritten by every call; passing each through DoNotOptimize after every point
    // keeps each conversion observable.
    double B = 0, L = 0;
    for (auto _ : state) {
        for (const auto& p : points) {
            wayfrel::PlaneToWgs84(p.x, p.y, B, L, 111.0, 2600.0, -6.0, -110.0, -48.0, "54");
            benchmark::DoNotOptimize(B);
            benchmark::DoNotOptimize(L);
        }
    }
    SetPerPoint(state);
}
BENCHMARK(BM_PlaneToWgs84)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
