// Side by side with PROJ: the same 1,000,000 in-zone BJ-54 points through
// (a) PROJ's proj_trans_generic on the equivalent pipeline, (b) our
// PlaneToWgs84 and (c) our whole Generate-GPX run from list text to document
// text, once on every core and once on one thread. Prints ns per point of each
// and the ratios b/a and c/a of this run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "bench_points.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/three_parameter_shift.h"
#include "gpx_list_text.h"
#include "run/generate_gpx.h"
#include "tests/accuracy/proj_reference.h"
#include "warm_heap.h"

namespace {

using wayfrel::bench::InZonePoints;

constexpr std::size_t kPoints = 1000000;
constexpr double kL0 = 111, kH = 2600, kDX = -6, kDY = -110, kDZ = -48;

const std::vector<wayfrel::bench::PlanePoint>& Points() {
    static const auto points = InZonePoints(kPoints);
    return points;
}

void PerPoint(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
}

void BM_a_ProjTransGeneric(benchmark::State& state) {
    const auto& beijing = wayfrel::EllipsoidFor("54");
    const wayfrel::reference::ProjPlaneToWgs84 proj(kL0, beijing.a, beijing.b, kDX, kDY, kDZ);
    std::vector<double> easting(kPoints), northing(kPoints), height(kPoints);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < kPoints; ++i) {
            easting[i] = Points()[i].y;
            northing[i] = Points()[i].x;
            height[i] = kH;
        }
        state.ResumeTiming();
        proj.ConvertInPlace(easting, northing, height);
        benchmark::DoNotOptimize(easting.data());
        benchmark::ClobberMemory();
    }
    PerPoint(state);
}
BENCHMARK(BM_a_ProjTransGeneric)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_b_PlaneToWgs84(benchmark::State& state) {
    std::vector<double> latitude(kPoints), longitude(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            wayfrel::PlaneToWgs84(Points()[i].x, Points()[i].y, latitude[i], longitude[i], kL0, kH,
                                  kDX, kDY, kDZ, "54");
        }
        benchmark::DoNotOptimize(latitude.data());
        benchmark::ClobberMemory();
    }
    PerPoint(state);
}
BENCHMARK(BM_b_PlaneToWgs84)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole run: list text in (the same points, written to the millimetre),
// document text out. One untimed run first, so that the timed ones reuse the
// heap it grew instead of faulting in fresh pages (gpx_peak_memory reports the
// cold run).
void RunGenerateGpx(benchmark::State& state, const wayfrel::GenerateGpxOptions& options) {
    wayfrel::GenerateGpxInput input;
    input.listText = wayfrel::bench::InZoneListText(kPoints);
    benchmark::DoNotOptimize(wayfrel::GenerateGpx(input, options));
    for (auto _ : state) {
        const wayfrel::GenerateGpxResult result = wayfrel::GenerateGpx(input, options);
        const auto* output = std::get_if<wayfrel::GenerateGpxOutput>(&result);
        if (output == nullptr) {
            state.SkipWithError("the run stopped");
            break;
        }
        benchmark::DoNotOptimize(output->document.data());
    }
    PerPoint(state);
}

void BM_c_GenerateGpx(benchmark::State& state) {
    RunGenerateGpx(state, {});
}
// The run converts long lists on every core: its CPU time is that of all its
// threads.
BENCHMARK(BM_c_GenerateGpx)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();

void BM_c1_GenerateGpxOneThread(benchmark::State& state) {
    RunGenerateGpx(state, {.maxThreads = 1});
}
BENCHMARK(BM_c1_GenerateGpxOneThread)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime();

struct PerPointNs {
    double cpu = 0;   // CPU time: the work done (steadier on a shared machine)
    double wall = 0;  // wall time: what one waits
};

// Collects ns per point of each benchmark while the console shows the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                const double scale = 1e9 / static_cast<double>(run.iterations) / kPoints;
                nsPerPoint[run.benchmark_name()] = {run.cpu_accumulated_time * scale,
                                                    run.real_accumulated_time * scale};
            }
        }
    }
    std::map<std::string, PerPointNs> nsPerPoint;
};

}  // namespace

int main(int argc, char** argv) {
    wayfrel::bench::KeepLargeBlocksInHeap();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto find = [&](const std::string& prefix) -> PerPointNs {
        for (const auto& [name, ns] : reporter.nsPerPoint) {
            if (name.rfind(prefix, 0) == 0) {
                return ns;
            }
        }
        return {};
    };
    const PerPointNs a = find("BM_a_"), b = find("BM_b_"), c = find("BM_c_"), c1 = find("BM_c1_");
    std::printf("\nns per point over %zu in-zone BJ-54 points      CPU     wall\n", kPoints);
    std::printf("  (a) PROJ proj_trans_generic             %8.1f %8.1f\n", a.cpu, a.wall);
    std::printf("  (b) PlaneToWgs84                        %8.1f %8.1f\n", b.cpu, b.wall);
    std::printf("  (c) Generate-GPX run, text to document  %8.1f %8.1f\n", c.cpu, c.wall);
    std::printf("      the same on one thread              %8.1f %8.1f\n", c1.cpu, c1.wall);
    if (a.cpu > 0 && a.wall > 0) {
        std::printf("ratio b/a = %.3f (CPU), %.3f (wall)\n", b.cpu / a.cpu, b.wall / a.wall);
        std::printf("ratio c/a = %.3f (CPU), %.3f (wall)\n", c.cpu / a.cpu, c.wall / a.wall);
        std::printf("ratio c/a one thread = %.3f (CPU)\n", c1.cpu / a.cpu);
    }
    return 0;
}
