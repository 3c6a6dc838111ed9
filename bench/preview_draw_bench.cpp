// Drawing the point preview of 100,000 points into a 1000 x 700 picture (what
// one repaint of the window costs): the route, the dots, the thinned labels,
// the scale bar and the north arrow. Two spreads: a traverse (a random walk of
// 2 to 20 m steps, as surveyed points lie) and points scattered over a whole
// zone, where every route segment crosses the picture (the worst case).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "run/generate_gpx.h"
#include "gpx_list_text.h"
#include "ui/preview/preview_canvas.h"
#include "run/preview_data.h"

namespace {

constexpr std::size_t kPoints = 100000;

std::string TraverseListText(std::size_t count) {
    std::mt19937_64 engine(20261213);
    std::uniform_real_distribution<double> step(2.0, 20.0);
    std::normal_distribution<double> turn(0.0, 0.3);
    double x = 3500000.0, y = 437000.0, heading = 0.0;
    std::string list;
    char buffer[32];
    for (std::size_t i = 0; i < count; ++i) {
        heading += turn(engine);
        const double length = step(engine);
        x += length * std::cos(heading);
        y += length * std::sin(heading);
        list.append("T").append(std::to_string(i + 1)).append(",");
        list.append(
            buffer,
            std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 3).ptr);
        list.append(",");
        list.append(
            buffer,
            std::to_chars(buffer, buffer + sizeof buffer, y, std::chars_format::fixed, 3).ptr);
        list.append("\r\n");
    }
    return list;
}

std::shared_ptr<const wayfrel::PreviewData> Data(std::string list) {
    wayfrel::GenerateGpxInput input;
    input.listText = std::move(list);
    auto result = wayfrel::GenerateGpx(input);
    return std::make_shared<const wayfrel::PreviewData>(
        std::make_shared<const wayfrel::GenerateGpxOutput>(
            std::get<wayfrel::GenerateGpxOutput>(std::move(result))));
}

void Draw(benchmark::State& state, std::shared_ptr<const wayfrel::PreviewData> data) {
    wayfrel::PreviewCanvas canvas;
    canvas.resize(1000, 700);
    canvas.setData(std::move(data));
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        canvas.render(painter, image.size());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = static_cast<double>(canvas.data()->size());
}

void BM_DrawPreviewTraverse(benchmark::State& state) {
    Draw(state, Data(TraverseListText(kPoints)));
}
BENCHMARK(BM_DrawPreviewTraverse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawPreviewScattered(benchmark::State& state) {
    Draw(state, Data(wayfrel::bench::InZoneListText(kPoints)));
}
BENCHMARK(BM_DrawPreviewScattered)->Unit(benchmark::kMillisecond)->UseRealTime();

// What opening the preview costs before the first draw: the positions and the
// far points.
void BM_PreparePreview(benchmark::State& state) {
    wayfrel::GenerateGpxInput input;
    input.listText = TraverseListText(kPoints);
    auto run = std::make_shared<const wayfrel::GenerateGpxOutput>(
        std::get<wayfrel::GenerateGpxOutput>(wayfrel::GenerateGpx(input)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(wayfrel::PreviewData(run));
    }
}
BENCHMARK(BM_PreparePreview)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
