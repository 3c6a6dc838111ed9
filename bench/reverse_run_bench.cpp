// The way back side by side with PROJ: the same 1,000,000 in-zone BJ-54
// points, first taken to WGS-84, back to the plane through (a) PROJ's
// proj_trans_generic on the equivalent pipeline in the inverse direction,
// (b) our step-by-step Wgs84ToPlane, (f) the fused Wgs84ToPlaneConverter and
// (c) our whole reverse run, conversion and list rows (what to-plane does per
// point after reading). Beside them the two
// streaming XML parsers on the GPX file of the same points (waypoints and the
// route through them, as Wayfrel writes it): (d) expat through GpxPointStream,
// (e) QXmlStreamReader tuned (attribute views, numbers from the bytes). Prints
// ns per point of each and the ratios of this run.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <QByteArray>
#include <QXmlStreamReader>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_points.h"
#include "formats/fixed6.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/three_parameter_shift.h"
#include "geodesy/wgs84_to_plane.h"
#include "geodesy/wgs84_to_plane_converter.h"
#include "io/gpx_reader.h"
#include "run/way_back_run.h"
#include "tests/accuracy/proj_reference.h"
#include "warm_heap.h"

namespace {

// Used as the point count by the conversion benchmarks and as the default for PerPoint. The GPX
// benchmarks read kGpxPoints points instead.
constexpr std::size_t kPoints = 1000000;
// The forward conversion in Points() and every reverse path use these same values, so all paths
// start from identical WGS-84 coordinates at height kH.
constexpr double kL0 = 111, kH = 2600, kDX = -6, kDY = -110, kDZ = -48;

// These are parallel vectors: index i of names, latitude and longitude describes the same point.
struct WgsPoints {
    std::vector<std::string> names;
    std::vector<double> latitude, longitude;
};

// Built once, on the first call, by converting every plane point forward. Whichever benchmark
// calls it first pays that cost, and later calls only read.
const WgsPoints& Points() {
    static const WgsPoints points = [] {
        WgsPoints p;
        for (const auto& plane : wayfrel::bench::InZonePoints(kPoints)) {
            double b = 0, l = 0;
            wayfrel::PlaneToWgs84(plane.x, plane.y, b, l, kL0, kH, kDX, kDY, kDZ, "54");
            std::string name = "K";  // appended: GCC 12's -Wrestrict false alarm
            // Names run K1, K2, ... because the index is the count already stored plus one.
            name += std::to_string(p.names.size() + 1);
            p.names.push_back(std::move(name));
            p.latitude.push_back(b);
            p.longitude.push_back(l);
        }
        return p;
    }();
    return points;
}

// Sets only the central meridian and the three shifts; every other field keeps the default of
// ReverseParameters, and the height is passed separately.
wayfrel::ReverseParameters Parameters() {
    wayfrel::ReverseParameters parameters;
    parameters.lo = kL0;
    parameters.dx = kDX;
    parameters.dy = kDY;
    parameters.dz = kDZ;
    return parameters;
}

void PerPoint(benchmark::State& state, std::size_t points = kPoints) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points));
}

void BM_a_ProjTransGenericInverse(benchmark::State& state) {
    const auto& beijing = wayfrel::EllipsoidFor("54");
    PJ_CONTEXT* context = proj_context_create();
    PJ* pipeline = proj_create(context, wayfrel::reference::ProjPlaneToWgs84::Pipeline(
                                            kL0, beijing.a, beijing.b, kDX, kDY, kDZ)
                                            .c_str());
    // If PROJ rejects the pipeline text, the benchmark is skipped and the context freed before any
    // iteration runs.
    if (pipeline == nullptr) {
        state.SkipWithError("PROJ pipeline rejected");
        proj_context_destroy(context);
        return;
    }
    std::vector<double> lon(kPoints), lat(kPoints), h(kPoints);
    for (auto _ : state) {
        state.PauseTiming();
        // proj_trans_generic converts in place, overwriting these arrays with plane values. They
        // are refilled untimed before each pass so every pass starts from the WGS-84 degrees,
        // turned into radians by proj_torad.
        for (std::size_t i = 0; i < kPoints; ++i) {
            lon[i] = proj_torad(Points().longitude[i]);
            lat[i] = proj_torad(Points().latitude[i]);
            h[i] = kH;
        }
        state.ResumeTiming();
        // The stride is the byte distance between consecutive values, one double for contiguous
        // arrays; the trailing nullptr, 0, 0 passes no time coordinate.
        const std::size_t step = sizeof(double);
        proj_trans_generic(pipeline, PJ_INV, lon.data(), step, kPoints, lat.data(), step, kPoints,
                           h.data(), step, kPoints, nullptr, 0, 0);
        benchmark::DoNotOptimize(lon.data());
        benchmark::ClobberMemory();
    }
    // The pipeline is destroyed before the context it was created in.
    proj_destroy(pipeline);
    proj_context_destroy(context);
    PerPoint(state);
}
BENCHMARK(BM_a_ProjTransGenericInverse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_b_Wgs84ToPlane(benchmark::State& state) {
    const wayfrel::Wgs84ToPlane projection(wayfrel::EllipsoidFor("54"), Parameters());
    std::vector<double> x(kPoints), y(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            // Writing each result into the vectors gives the compiler stores it cannot drop once
            // DoNotOptimize and ClobberMemory follow.
            const auto p = projection.Convert(Points().latitude[i], Points().longitude[i], kH);
            x[i] = p.x;
            y[i] = p.y;
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
    PerPoint(state);
}
BENCHMARK(BM_b_Wgs84ToPlane)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_f_Wgs84ToPlaneConverter(benchmark::State& state) {
    const wayfrel::Wgs84ToPlaneConverter projection(wayfrel::EllipsoidFor("54"), Parameters());
    std::vector<double> x(kPoints), y(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            // The loop is the same as in the step-by-step benchmark, so any gap between (b) and
            // (f) comes from the converter alone.
            const auto p = projection.Convert(Points().latitude[i], Points().longitude[i], kH);
            x[i] = p.x;
            y[i] = p.y;
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
    PerPoint(state);
}
BENCHMARK(BM_f_Wgs84ToPlaneConverter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_c_ToPlaneRun(benchmark::State& state) {
    for (auto _ : state) {
        // A new run is built every iteration, so the text from Add starts empty each time;
        // building it is part of the timed cost.
        const auto run = wayfrel::WayBackRun::OnDatum(
            wayfrel::Datum::kBeijing1954, Parameters(), kH,
            {.format = wayfrel::PlaneFormat::kList, .keepPoints = false});
        for (std::size_t i = 0; i < kPoints; ++i) {
            run->Add(Points().names[i], Points().latitude[i], Points().longitude[i], kH);
        }
        // Reading the text size keeps the accumulated rows observable.
        benchmark::DoNotOptimize(run->text().size());
    }
    PerPoint(state);
}
BENCHMARK(BM_c_ToPlaneRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A GPX document as Wayfrel writes it, for the first 200,000 points: each as
// a waypoint, then the route through them.
constexpr std::size_t kGpxPoints = 200000;

// Built once. It holds each of the first kGpxPoints points as a wpt, then all of them again as
// rtept inside one rte. A reader therefore meets 2 × 200,000 = 400,000 points, which is the count
// passed to PerPoint.
const QByteArray& Document() {
    static const QByteArray document = [] {
        std::string text =
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx "
            "xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">\r\n";
        // Writes one element with lat and lon in WriteFixed6 form, then the name and a symbol. The
        // same helper serves both wpt and rtept.
        const auto point = [&](const char* element, std::size_t i) {
            char number[wayfrel::kFixed6Room];
            text += '<';
            text += element;
            text += " lat=\"";
            text.append(number, wayfrel::WriteFixed6(number, Points().latitude[i]));
            text += "\" lon=\"";
            text.append(number, wayfrel::WriteFixed6(number, Points().longitude[i]));
            text += "\"><name>";
            text += Points().names[i];
            text += "</name><sym>Waypoint</sym></";
            text += element;
            text += ">\r\n";
        };
        for (std::size_t i = 0; i < kGpxPoints; ++i) {
            point("wpt", i);
        }
        text += "<rte><name>route</name>\r\n";
        for (std::size_t i = 0; i < kGpxPoints; ++i) {
            point("rtept", i);
        }
        text += "</rte></gpx>\r\n";
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }();
    return document;
}

void BM_d_ExpatStream(benchmark::State& state) {
    const QByteArray& document = Document();
    for (auto _ : state) {
        std::size_t count = 0;
        wayfrel::GpxPointStream stream([&](const wayfrel::GpxPoint&) { ++count; });
        // The document is fed in 1 MiB pieces, with the last piece shorter: a 2.5 MiB document
        // goes in as 1, 1 and 0.5 MiB. Finish then ends the stream.
        for (qsizetype at = 0; at < document.size(); at += 1 << 20) {
            stream.Feed(document.constData() + at, static_cast<std::size_t>(std::min<qsizetype>(
                                                       1 << 20, document.size() - at)));
        }
        stream.Finish();
        benchmark::DoNotOptimize(count);
    }
    PerPoint(state, 2 * kGpxPoints);
}
BENCHMARK(BM_d_ExpatStream)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each UTF-16 unit is narrowed to a char, which holds for the ASCII digits, sign and point written
// here, and at most 64 units are parsed. A value that does not parse returns 0.
double FromView(QStringView text) {
    char bytes[64];
    const qsizetype n = std::min<qsizetype>(text.size(), sizeof bytes);
    for (qsizetype i = 0; i < n; ++i) {
        bytes[i] = static_cast<char>(text[i].unicode());
    }
    double value = 0;
    std::from_chars(bytes, bytes + n, value);
    return value;
}

void BM_e_QXmlStreamReaderTuned(benchmark::State& state) {
    const QByteArray& document = Document();
    for (auto _ : state) {
        std::size_t count = 0;
        double sum = 0;
        std::string name;
        QXmlStreamReader xml;
        for (qsizetype at = 0; at < document.size(); at += 1 << 20) {
            // fromRawData wraps each piece without copying it; the static document outlives the
            // reader.
            xml.addData(QByteArray::fromRawData(
                document.constData() + at, std::min<qsizetype>(1 << 20, document.size() - at)));
            // When a piece ends inside a token, atEnd turns true with a premature-end error. The
            // outer loop then adds the next piece and parsing resumes.
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement) {
                    continue;
                }
                const QStringView local = xml.name();
                if (local == u"wpt" || local == u"rtept") {
                    const QXmlStreamAttributes attributes = xml.attributes();
                    for (const QXmlStreamAttribute& a : attributes) {
                        // Every attribute of the point is parsed and added to the sum, so the
                        // number parsing cannot be dropped.
                        sum += FromView(a.value());
                    }
                    ++count;
                } else if (local == u"name") {
                    // readElementText consumes the name's content; only the last name read is
                    // kept.
                    name = xml.readElementText().toStdString();
                }
            }
        }
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(name.data());
    }
    PerPoint(state, 2 * kGpxPoints);
}
BENCHMARK(BM_e_QXmlStreamReaderTuned)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Records CPU ns per point for each benchmark. The GPX readers divide by 400,000 points and the
// conversions by 1,000,000. Example: 10 iterations taking 2.0 s of CPU in BM_d give 2e9 / 10 /
// 400,000 = 500 ns.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregate rows, errored or skipped runs and runs with no iterations are left out,
            // which also guards the division.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                const double points = run.benchmark_name().rfind("BM_d_", 0) == 0 ||
                                              run.benchmark_name().rfind("BM_e_", 0) == 0
                                          ? 2.0 * kGpxPoints
                                          : static_cast<double>(kPoints);
                const double scale = 1e9 / static_cast<double>(run.iterations) / points;
                // The key is the full benchmark name, which can carry suffixes such as the minimum
                // time. That is why main looks names up by prefix.
                nsPerPoint[run.benchmark_name()] = run.cpu_accumulated_time * scale;
            }
        }
    }
    std::map<std::string, double> nsPerPoint;
};

}  // namespace

int main(int argc, char** argv) {
    // Called before any benchmark allocates, so the large blocks of later runs are reused from the
    // heap.
    wayfrel::bench::KeepLargeBlocksInHeap();
    benchmark::Initialize(&argc, argv);
    // Exits with 1 on an unknown flag, before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Returns the first stored name with the prefix, in map order, or 0 when that benchmark was
    // filtered out or skipped.
    const auto find = [&](const std::string& prefix) {
        for (const auto& [name, ns] : reporter.nsPerPoint) {
            if (name.rfind(prefix, 0) == 0) {
                return ns;
            }
        }
        return 0.0;
    };
    const double a = find("BM_a_"), b = find("BM_b_"), c = find("BM_c_"), d = find("BM_d_"),
                 e = find("BM_e_"), f = find("BM_f_");
    std::printf("\nCPU ns per point (%zu in-zone BJ-54 points; GPX: %zu points read)\n", kPoints,
                2 * kGpxPoints);
    std::printf("  (a) PROJ proj_trans_generic, inverse    %8.1f\n", a);
    std::printf("  (b) Wgs84ToPlane, step by step          %8.1f\n", b);
    std::printf("  (f) Wgs84ToPlaneConverter, fused        %8.1f\n", f);
    std::printf("  (c) reverse run, conversion and rows    %8.1f\n", c);
    std::printf("  (d) GPX reading, expat                  %8.1f\n", d);
    std::printf("  (e) GPX reading, QXmlStreamReader tuned %8.1f\n", e);
    // Each set of ratios is printed only when its divisor ran, so a missing PROJ or expat result
    // never divides by zero.
    if (a > 0) {
        std::printf("ratio b/a = %.3f (CPU)\n", b / a);
        std::printf("ratio f/a = %.3f (CPU)\n", f / a);
        std::printf("ratio to-plane/a = %.3f (CPU)\n", c / a);
    }
    if (d > 0) {
        std::printf("ratio QXmlStreamReader/expat = %.3f (CPU)\n", e / d);
    }
    return 0;
}
