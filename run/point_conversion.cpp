#include "run/point_conversion.h"

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <variant>

#include "geodesy/arithmetic_error.h"
#include "geodesy/plane_to_wgs84.h"
#include "geodesy/transformation.h"
#include "run/plane_check.h"
#include "text/point_list.h"
#include "text/quote.h"

namespace wayfrel {
namespace {

// Below this many points a thread costs more than it saves.
constexpr std::size_t kPointsPerThread = 256;
constexpr unsigned kMaxThreads = 16;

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

// "第2列（X）不是数字：“…”" for the field that is no number.
std::string NotNumberDetail(FieldReading reading, const PointFields& fields, bool degrees) {
    const bool second = reading != FieldReading::YNotNumber;
    const char* label = degrees ? (second ? "B" : "L") : (second ? "X" : "Y");
    return std::string(second ? "第2列（" : "第3列（") + label + "）不是数字：" +
           Quote(second ? fields.xText : fields.yText);
}

std::size_t FieldCount(std::string_view line) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}

// Converts lines [begin, end) into points[index - offset]; stops at the first
// failure there.
std::optional<LineFailure> ConvertRange(std::string_view list,
                                        const std::vector<std::string_view>& lines,
                                        std::size_t begin, std::size_t end, std::size_t offset,
                                        const ConversionParameters& parameters,
                                        const Ellipsoid* local,
                                        const PlaneToWgs84Converter* converter,
                                        const Transformer* defined, std::vector<RunPoint>& points) {
    const bool degrees =
        defined != nullptr ? defined->source().system().IsGeographic() : local == nullptr;
    std::optional<PlaneToWgs84Converter> zoned;
    for (std::size_t index = begin; index < end; ++index) {
        const std::string_view line = lines[index];
        const auto fail = [&](StopCause cause, std::string detail = {}) {
            return LineFailure{index, line, cause, std::move(detail)};
        };
        PointFields fields;
        try {
            switch (const FieldReading reading = ReadFields(line, fields, degrees)) {
                case FieldReading::Read:
                    break;
                case FieldReading::NoComma:
                    return fail(StopCause::NoSeparator);
                case FieldReading::OneComma:
                    return fail(StopCause::OneComma);
                case FieldReading::XNotNumber:
                case FieldReading::YNotNumber:
                case FieldReading::NeitherNumber:
                    return fail(StopCause::NotNumber, NotNumberDetail(reading, fields, degrees));
            }
            if (degrees && FieldCount(line) > 4) {
                return fail(StopCause::NotNumber,
                            "有" + std::to_string(FieldCount(line)) +
                                "个字段，WGS-84点列表每行应为“点名,B,L[,H]”；度分秒请写作d°m′s″"
                                "或d:m:s（用空格分开的“d m s”会被读成几个字段）：" +
                                Quote(line));
            }
            RunPoint& point = points[index - offset];
            LatLon position;
            if (defined != nullptr) {
                // The system's own checks: its zone number, its projection's
                // range (ArithmeticError below); a latitude beyond ±90°.
                if (degrees && !CheckWgs84Point(fields.x, fields.y)) {
                    return fail(StopCause::OutOfRange);
                }
                SystemPoint wgs;
                try {
                    wgs = defined->Convert({fields.x, fields.y, parameters.h});
                } catch (const ZonePrefixError& error) {
                    return fail(StopCause::Implausible, "Y的带号不是坐标系的" +
                                                            std::to_string(error.expectedZone()) +
                                                            "带（或去掉带号）：" + Quote(line));
                }
                position = LatLon{wgs.x, FoldLongitude(wgs.y)};
            } else if (local != nullptr) {
                auto checked = CheckPlanePoint(fields.x, fields.y, line, FieldCount(line));
                if (auto* detail = std::get_if<std::string>(&checked)) {
                    return fail(StopCause::Implausible, std::move(*detail));
                }
                const PlaneInput& plane = std::get<PlaneInput>(checked);
                if (converter == nullptr) {
                    // Seven parameters: the step-by-step conversion with the
                    // Bursa-Wolf shift, on the zone number's meridian if any.
                    ConversionParameters own = parameters;
                    if (plane.zoned) {
                        own.lo = plane.meridian;
                    }
                    position = ConvertPlanePoint(fields.x, plane.easting, own, *local);
                } else {
                    const PlaneToWgs84Converter* use = converter;
                    if (plane.zoned && plane.meridian != parameters.lo) {
                        // The zone number's meridian in place of Lo: a converter
                        // of its own, kept while the lines stay in that zone.
                        if (!zoned || !zoned->SameRun(plane.meridian, parameters.h, parameters.dx,
                                                      parameters.dy, parameters.dz, *local)) {
                            zoned.emplace(plane.meridian, parameters.h, parameters.dx,
                                          parameters.dy, parameters.dz, *local);
                        }
                        use = &*zoned;
                    }
                    double B = 0.0;
                    double L = 0.0;
                    use->Convert(fields.x, plane.easting, B, L);
                    position = LatLon{B, FoldLongitude(L)};
                }
            } else if (const auto wgs = CheckWgs84Point(fields.x, fields.y)) {
                position = *wgs;
            } else {
                return fail(StopCause::OutOfRange);
            }
            point = {position.latitude,
                     position.longitude,
                     fields.x,
                     fields.y,
                     static_cast<std::size_t>(fields.name.data() - list.data()),
                     fields.name.size()};
        } catch (const ArithmeticError&) {
            return fail(StopCause::NotConvertible);
        }
    }
    return std::nullopt;
}

unsigned ThreadsFor(std::size_t lineCount, unsigned maxThreads) {
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (maxThreads != 0) {
        cores = std::min(cores, maxThreads);
    }
    const std::size_t useful = lineCount / kPointsPerThread;
    return static_cast<unsigned>(std::clamp<std::size_t>(useful, 1, std::min(cores, kMaxThreads)));
}

}  // namespace

ConvertedLines ConvertLines(std::string_view cleanedList, std::size_t lineCount,
                            std::size_t firstLine, const ConversionParameters& parameters,
                            const Ellipsoid* local, unsigned maxThreads,
                            const Transformer* defined) {
    const std::vector<std::string_view> lines = SplitLines(cleanedList, lineCount);
    ConvertedLines result;
    const std::size_t count = lineCount - std::min(firstLine, lineCount);
    result.points.resize(count);

    // The run's parameters are the same for every point: the conversion's
    // constants are prepared once (ConvertPlanePoint does the same per point).
    // The fused converter knows only the three-parameter shift.
    std::optional<PlaneToWgs84Converter> converter;
    const bool sevenParameters = parameters.rx != 0.0 || parameters.ry != 0.0 ||
                                 parameters.rz != 0.0 || parameters.ppm != 0.0;
    if (local != nullptr && !sevenParameters && defined == nullptr) {
        converter.emplace(parameters.lo, parameters.h, parameters.dx, parameters.dy, parameters.dz,
                          *local);
    }
    const unsigned threads = ThreadsFor(count, maxThreads);
    std::vector<std::optional<LineFailure>> failures(threads);
    const auto runChunk = [&](unsigned chunk) {
        const std::size_t begin = firstLine + count * chunk / threads;
        const std::size_t end = firstLine + count * (chunk + 1) / threads;
        failures[chunk] = ConvertRange(cleanedList, lines, begin, end, firstLine, parameters, local,
                                       converter ? &*converter : nullptr, defined, result.points);
    };
    {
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
