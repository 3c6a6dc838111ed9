// ns per point of the whole Generate-GPX run, list text in, document text
// out, for growing BJ-54 lists: the time per point must stay flat.
//
// Every iteration runs on memory the previous one freed: glibc would otherwise
// hand the large documents (beyond its mmap threshold) fresh pages each time
// while the small ones reuse the heap, and the first touch of fresh pages
// costs several microseconds per 4 KiB page on virtual machines. The cost of
// one cold run, page faults included, is what gpx_peak_memory reports.
#include <benchmark/benchmark.h>

#include <variant>

#include "run/generate_gpx.h"
#include "gpx_list_text.h"
#include "warm_heap.h"

namespace {

void RunGenerateGpx(benchmark::State& state, const wayfrel::GenerateGpxInput& input) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::size_t documentBytes = 0;
    benchmark::DoNotOptimize(wayfrel::GenerateGpx(input));  // grows the heap, untimed
    for (auto _ : state) {
        const wayfrel::GenerateGpxResult result = wayfrel::GenerateGpx(input);
        const auto& output = std::get<wayfrel::GenerateGpxOutput>(result);
        documentBytes = output.document.size();
        benchmark::DoNotOptimize(output.document.data());
    }
    const double points = static_cast<double>(state.iterations() * count);
    state.counters["ns_per_point"] =
        benchmark::Counter(points, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["doc_bytes_per_point"] = static_cast<double>(documentBytes) / count;
}
void BM_GenerateGpx(benchmark::State& state) {
    wayfrel::GenerateGpxInput input;
    input.listText = wayfrel::bench::InZoneListText(static_cast<std::size_t>(state.range(0)));
    RunGenerateGpx(state, input);
}
BENCHMARK(BM_GenerateGpx)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseRealTime()  // the run converts on every core: wall time is what the user waits
    ->Unit(benchmark::kMillisecond);

// The same run on WGS-84 input: everything but the geodetic conversion.
void BM_GenerateGpxWgs84(benchmark::State& state) {
    wayfrel::GenerateGpxInput input;
    input.listText = wayfrel::bench::Wgs84ListText(static_cast<std::size_t>(state.range(0)));
    input.system = wayfrel::Datum::kWgs84;
    RunGenerateGpx(state, input);
}
BENCHMARK(BM_GenerateGpxWgs84)
    ->Arg(1000)
    ->Arg(1000000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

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
