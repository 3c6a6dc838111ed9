// A Generate-GPX run of 32,767 points (the largest list the run accepts)
// through the main window, from the button click to the updated controls,
// against the same run through the core alone.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>

#include <charconv>
#include <cstdlib>
#include <string>

#include "bench_points.h"
#include "run/generate_gpx.h"
#include "ui/main/main_window.h"
#include "ui/main/text_holder.h"
#include "warm_heap.h"

namespace {

constexpr std::size_t kPoints = 32767;

std::string Number(double value) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return std::string(buffer, end.ptr);
}

// Name, TAB, x, TAB, y per line, as pasted from a spreadsheet.
const std::string& ListText() {
    static const std::string text = [] {
        std::string list;
        const auto points = wayfrel::bench::InZonePoints(kPoints);
        for (std::size_t i = 0; i < points.size(); ++i) {
            list.append("K").append(std::to_string(i + 1)).append("\t");
            list.append(Number(points[i].x)).append("\t").append(Number(points[i].y));
            list.append("\r\n");
        }
        return list;
    }();
    return text;
}

void BM_GenerateGpxCore(benchmark::State& state) {
    wayfrel::GenerateGpxInput input;
    input.listText = ListText();
    benchmark::DoNotOptimize(wayfrel::GenerateGpx(input));  // warms the heap, untimed
    for (auto _ : state) {
        auto result = wayfrel::GenerateGpx(input);
        if (!std::holds_alternative<wayfrel::GenerateGpxOutput>(result)) {
            state.SkipWithError("the run stopped");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_GenerateGpxCore)->Unit(benchmark::kMillisecond)->UseRealTime();

// `pasted`: the list as pasted (tabs), so the run rewrites the whole list box;
// otherwise the list is already clean, as on a second click.
void RunThroughWindow(benchmark::State& state, bool pasted) {
    wayfrel::MainWindow form;
    form.show();
    QApplication::processEvents();
    auto* text1 = form.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* command1 = form.findChild<QAbstractButton*>(QStringLiteral("Command1"));
    auto* holder = form.findChild<wayfrel::TextHolder*>(QStringLiteral("RichTextBox1"));
    const QString list = QString::fromStdString(ListText());
    text1->setPlainText(list);
    command1->click();  // warms the heap, untimed
    for (auto _ : state) {
        if (pasted) {
            state.PauseTiming();
            text1->setPlainText(list);
            QApplication::processEvents();
            state.ResumeTiming();
        }
        command1->click();
        QApplication::processEvents();  // repaint with the new contents
        if (holder->isEmpty()) {
            state.SkipWithError("no document in the holder");
            break;
        }
    }
}
void BM_GenerateGpxWindow(benchmark::State& state) {
    RunThroughWindow(state, true);
}
BENCHMARK(BM_GenerateGpxWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GenerateGpxWindowCleanList(benchmark::State& state) {
    RunThroughWindow(state, false);
}
BENCHMARK(BM_GenerateGpxWindowCleanList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    wayfrel::bench::KeepLargeBlocksInHeap();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
