// One Generate-GPX run over a large BJ-54 list (default 1,000,000 points);
// prints the document size and the process's peak resident memory, so the
// peak can be set against the document. Run it alone, or under
// /usr/bin/time -v.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <variant>

#include "run/generate_gpx.h"
#include "gpx_list_text.h"

namespace {

// Returns the process's high-water resident size from the VmHWM line of /proc/self/status. That
// value is in kB, and the function gives -1 when the file or the line is absent.
long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // substr(6) drops the "VmHWM:" label; stol skips the padding spaces and stops at the
            // trailing " kB".
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t count = 1000000;
    if (argc > 1) {
        // If the argument is not a number, from_chars leaves count at its default, and any
        // trailing characters are ignored.
        std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), count);
    }
    wayfrel::GenerateGpxInput input;
    input.listText = wayfrel::bench::InZoneListText(count);
    // Taken after the list text is built, so the "before" figure already includes the list.
    const long beforeKiB = PeakResidentKiB();
    const auto start = std::chrono::steady_clock::now();
    // std::clock counts processor time for the whole program. The figure therefore includes every
    // worker thread and the page faults of this one cold run.
    const std::clock_t startCpu = std::clock();
    const wayfrel::GenerateGpxResult result = wayfrel::GenerateGpx(input);
    const double cpuSeconds = static_cast<double>(std::clock() - startCpu) / CLOCKS_PER_SEC;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    // std::get throws std::bad_variant_access if the run returned anything but an output.
    const std::string& document = std::get<wayfrel::GenerateGpxOutput>(result).document;
    const long peakKiB = PeakResidentKiB();
    const double documentMiB = document.size() / 1048576.0;
    std::printf("points %zu\nlist %.1f MiB\ndocument %.1f MiB\n", count,
                input.listText.size() / 1048576.0, documentMiB);
    std::printf("peak resident before the run %.1f MiB, after %.1f MiB\n", beforeKiB / 1024.0,
                peakKiB / 1024.0);
    // A peak of 150 MiB against a 60 MiB document prints 2.50; if VmHWM could not be read, peakKiB
    // is -1 and the ratio comes out negative.
    std::printf("peak / document %.2f\n", peakKiB / 1024.0 / documentMiB);
    std::printf("one cold run: %.0f ns per point CPU (page faults included), %.0f ns wall\n",
                cpuSeconds * 1e9 / count, wall.count() * 1e9 / count);
    return 0;
}
