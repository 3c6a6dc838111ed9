/*
 * Converts each line of a cleaned point list into a RunPoint, splitting long lists into contiguous
 * chunks that run on parallel threads. SplitLines makes views into the list, and ConvertRange
 * reads each line's fields and either projects plane coordinates or range-checks WGS-84 ones. Each
 * chunk writes only its own slots of the presized points vector and records its own first failure.
 * Once all threads have joined, the earliest failing chunk is reported, so the result matches one
 * pass in list order.
 */
#include "point_conversion.h"

#include <algorithm>
#include <thread>

#include "geodesy/arithmetic_error.h"
#include "text/point_list.h"

namespace wayfrel {
namespace {

// Below this many points a thread costs more than it saves.
constexpr std::size_t kPointsPerThread = 256;
// Upper bound on threads however many cores report, applied in ThreadsFor.
constexpr unsigned kMaxThreads = 16;

// Assumes lineCount matches the lines in the list: start jumps two bytes past each CR to skip CR
// LF, and the last line, having no CR, ends at list.size().
std::vector<std::string_view> SplitLines(std::string_view list, std::size_t lineCount) {
    std::vector<std::string_view> lines;
    lines.reserve(lineCount);
    std::size_t start = 0;
    for (std::size_t i = 0; i < lineCount; ++i) {
        // Cleaned lines hold no CR; each but the last is followed by CR LF.
        std::size_t end = list.find('\r', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        lines.push_back(list.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Converts lines [begin, end) into points; stops at the first failure there.
std::optional<LineFailure> ConvertRange(std::string_view list,
                                        const std::vector<std::string_view>& lines,
                                        std::size_t begin, std::size_t end,
                                        const ConversionParameters& parameters,
                                        const Ellipsoid* local, std::vector<RunPoint>& points) {
    for (std::size_t index = begin; index < end; ++index) {
        const std::string_view line = lines[index];
        const auto fail = [&](StopCause cause) { return LineFailure{index, line, cause}; };
        PointFields fields;
        try {
            switch (ReadFields(line, fields)) {
                case FieldReading::Read:
                    break;
                case FieldReading::NoComma:
                    return fail(StopCause::NoSeparator);
                case FieldReading::OneComma:
                    return fail(StopCause::OneComma);
            }
            LatLon position;
            if (local != nullptr) {
                position = ConvertPlanePoint(fields.x, fields.y, parameters, *local);
            } else if (const auto checked = CheckWgs84Point(fields.x, fields.y)) {
                position = *checked;
            } else {
                return fail(StopCause::OutOfRange);
            }
            // The name is kept as an offset and length into the list, computed by pointer
            // difference; this holds because ReadFields returns a view inside line, itself a view
            // into list.
            points[index] = {position.latitude,
                             position.longitude,
                             fields.x,
                             fields.y,
                             static_cast<std::size_t>(fields.name.data() - list.data()),
                             fields.name.size()};
        } catch (const ArithmeticError&) {
            // Only ArithmeticError from the conversion becomes NotConvertible; the index still
            // points at the line being read.
            return fail(StopCause::NotConvertible);
        }
    }
    return std::nullopt;
}

// For example, 1000 lines give 1000 / 256 = 3 threads on an 8-core machine; 100 lines give 0,
// raised to 1. hardware_concurrency may return 0, hence the max with 1.
unsigned ThreadsFor(std::size_t lineCount) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t useful = lineCount / kPointsPerThread;
    return static_cast<unsigned>(std::clamp<std::size_t>(useful, 1, std::min(cores, kMaxThreads)));
}

}  // namespace

ConvertedLines ConvertLines(std::string_view cleanedList, std::size_t lineCount,
                            const ConversionParameters& parameters, const Ellipsoid* local) {
    const std::vector<std::string_view> lines = SplitLines(cleanedList, lineCount);
    ConvertedLines result;
    result.points.resize(lineCount);

    const unsigned threads = ThreadsFor(lineCount);
    std::vector<std::optional<LineFailure>> failures(threads);
    const auto runChunk = [&](unsigned chunk) {
        // Integer bounds keep chunks contiguous and covering every line: 1000 lines in 3 chunks
        // give [0,333), [333,666), [666,1000).
        const std::size_t begin = lineCount * chunk / threads;
        const std::size_t end = lineCount * (chunk + 1) / threads;
        failures[chunk] =
            ConvertRange(cleanedList, lines, begin, end, parameters, local, result.points);
    };
    {
        // Each jthread joins in its destructor at the end of this block, so every chunk's points
        // and failure are complete before they are read below; the calling thread does chunk 0
        // itself.
        std::vector<std::jthread> workers;
        for (unsigned chunk = 1; chunk < threads; ++chunk) {
            workers.emplace_back(runChunk, chunk);
        }
        runChunk(0);
    }  // joined here

    // Chunks are in list order, so the first chunk that failed holds the first
    // failing line.
    for (auto& failure : failures) {
        if (failure) {
            result.failure = failure;
            break;
        }
    }
    return result;
}

}  // namespace wayfrel
