#include "run/point_conversion.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <thread>
#include <utility>
#include <variant>

#include "geodesy/arithmetic_error.h"
#include "geodesy/plane_to_wgs84.h"
#include "geodesy/transformation.h"
#include "run/plane_check.h"
#include "text/degrees_field.h"
#include "text/point_list.h"
#include "text/quote.h"

namespace wayfrel {
namespace {

// Below this many points a thread costs more than it saves.
constexpr std::size_t kPointsPerThread = 256;
constexpr unsigned kMaxThreads = 16;

// The place of line `target` (0-based) of the cleaned list, found from the
// place `at` of line `line`. Cleaned lines hold no CR; each but the last is
// followed by CR LF.
std::size_t LineStart(std::string_view list, std::size_t at, std::size_t line, std::size_t target) {
    for (; line < target; ++line) {
        at = list.find('\r', at) + 2;
    }
    return at;
}

// "第2列（X）不是数字：“…”" for the field that is no number; on a plane system
// a line whose X and Y are both angles in d°m′s″ is said to be WGS-84
// latitude and longitude, as the plausibility check says of decimal degrees.
std::string NotNumberDetail(FieldReading reading, const PointFields& fields, bool degrees,
                            std::string_view line) {
    if (!degrees && reading == FieldReading::NeitherNumber && ReadDegreesField(fields.xText) &&
        ReadDegreesField(fields.yText)) {
        return "的坐标像是WGS-84经纬度（度分秒），而选择的是54或80平面坐标：" + Quote(line);
    }
    const bool second = reading != FieldReading::YNotNumber;
    const char* label = degrees ? (second ? "B" : "L") : (second ? "X" : "Y");
    return std::string(second ? "第2列（" : "第3列（") + label + "）不是数字：" +
           Quote(second ? fields.xText : fields.yText);
}

// The fields of a cleaned line, a quoted name ("P,2") one of them.
std::size_t FieldCount(std::string_view line) {
    const std::size_t nameEnd = NameEnd(line);
    if (nameEnd == std::string_view::npos) {
        return 1;
    }
    return static_cast<std::size_t>(std::count(line.begin() + nameEnd, line.end(), ',')) + 1;
}

// What every point of a run is converted with.
struct PointConverters {
    const ConversionParameters& parameters;
    const Ellipsoid* local;                  // the plane points' ellipsoid, or nullptr
    const PlaneToWgs84Converter* converter;  // the fused converter, or nullptr
    const Transformer* defined;              // a defined system, or nullptr
    bool degrees;
};

struct PointFailure {
    StopCause cause;
    std::string detail;
};

// One point read as (x, y) to WGS-84 in `position`; `lineText()` gives the
// text its messages quote (asked for only when the point fails). `zoned`
// keeps the converter of the last zone number's meridian for the next point.
// Throws ArithmeticError when the computation fails.
template <typename LineText>
std::optional<PointFailure> ConvertPoint(double x, double y, const PointConverters& use,
                                         std::optional<PlaneToWgs84Converter>& zoned,
                                         LatLon& position, const LineText& lineText) {
    const ConversionParameters& parameters = use.parameters;
    if (use.defined != nullptr) {
        // The system's own checks: its zone number, its projection's range
        // (ArithmeticError); a latitude beyond ±90°.
        if (use.degrees && !CheckWgs84Point(x, y)) {
            return PointFailure{StopCause::OutOfRange, {}};
        }
        SystemPoint wgs;
        try {
            wgs = use.defined->Convert({x, y, parameters.h});
        } catch (const ZonePrefixError& error) {
            return PointFailure{StopCause::Implausible,
                                "Y的带号不是坐标系的" + std::to_string(error.expectedZone()) +
                                    "带（或去掉带号）：" + Quote(lineText())};
        }
        position = LatLon{wgs.x, FoldLongitude(wgs.y)};
        return std::nullopt;
    }
    if (use.local == nullptr) {
        if (const auto wgs = CheckWgs84Point(x, y)) {
            position = *wgs;
            return std::nullopt;
        }
        return PointFailure{StopCause::OutOfRange, {}};
    }
    const std::optional<PlaneInput> plane = PlausiblePlanePoint(x, y);
    if (!plane) {
        const std::string line(lineText());
        return PointFailure{StopCause::Implausible,
                            ImplausiblePlaneReason(x, y, line, FieldCount(line))};
    }
    if (use.converter == nullptr) {
        // Seven parameters: the step-by-step conversion with the Bursa-Wolf
        // shift, on the zone number's meridian if any.
        ConversionParameters own = parameters;
        if (plane->zoned) {
            own.lo = plane->meridian;
        }
        position = ConvertPlanePoint(x, plane->easting, own, *use.local);
        return std::nullopt;
    }
    const PlaneToWgs84Converter* converter = use.converter;
    if (plane->zoned && plane->meridian != parameters.lo) {
        // The zone number's meridian in place of Lo: a converter of its own,
        // kept while the points stay in that zone.
        if (!zoned || !zoned->SameRun(plane->meridian, parameters.h, parameters.dx, parameters.dy,
                                      parameters.dz, *use.local)) {
            zoned.emplace(plane->meridian, parameters.h, parameters.dx, parameters.dy,
                          parameters.dz, *use.local);
        }
        converter = &*zoned;
    }
    double B = 0.0;
    double L = 0.0;
    converter->Convert(x, plane->easting, B, L);
    position = LatLon{B, FoldLongitude(L)};
    return std::nullopt;
}

// Converts lines [begin, end), the first at `start` in the list, into
// points[index - offset]; stops at the first failure there.
std::optional<LineFailure> ConvertRange(std::string_view list, std::size_t start, std::size_t begin,
                                        std::size_t end, std::size_t offset,
                                        const PointConverters& use, std::vector<RunPoint>& points) {
    std::optional<PlaneToWgs84Converter> zoned;
    for (std::size_t index = begin; index < end; ++index) {
        const std::size_t lineEnd = std::min(list.find('\r', start), list.size());
        const std::string_view line = list.substr(start, lineEnd - start);
        start = lineEnd + 2;
        const auto fail = [&](StopCause cause, std::string detail = {}) {
            return LineFailure{index, std::string(line), cause, std::move(detail)};
        };
        PointFields fields;
        try {
            switch (const FieldReading reading = ReadFields(line, fields, use.degrees)) {
                case FieldReading::Read:
                    break;
                case FieldReading::NoComma:
                    return fail(StopCause::NoSeparator);
                case FieldReading::OneComma:
                    return fail(StopCause::OneComma);
                case FieldReading::XNotNumber:
                case FieldReading::YNotNumber:
                case FieldReading::NeitherNumber:
                    return fail(StopCause::NotNumber,
                                NotNumberDetail(reading, fields, use.degrees, line));
            }
            if (use.degrees && FieldCount(line) > 4) {
                return fail(StopCause::NotNumber,
                            "有" + std::to_string(FieldCount(line)) +
                                "个字段，WGS-84点列表每行应为“点名,B,L[,H]”；度分秒请写作d°m′s″"
                                "或d:m:s（用空格分开的“d m s”会被读成几个字段）：" +
                                Quote(line));
            }
            LatLon position;
            if (auto failure = ConvertPoint(fields.x, fields.y, use, zoned, position,
                                            [line] { return line; })) {
                return fail(failure->cause, std::move(failure->detail));
            }
            points[index - offset] = {position.latitude,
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

// The text a stop quotes for a point that came read: "name,first,second[,h]",
// the numbers in their shortest exact form.
std::string SourceLineText(const SourcePoint& point) {
    std::string line = point.name;
    const std::optional<double> values[] = {point.first, point.second, point.h};
    for (const std::optional<double>& value : values) {
        if (value) {
            char text[64];
            const auto end = std::to_chars(text, text + sizeof text, *value).ptr;
            line += ',';
            line.append(text, end);
        }
    }
    return line;
}

// ConvertRange for points that came read: points [begin, end) into
// converted[index]; names are left to the caller.
std::optional<LineFailure> ConvertSourceRange(std::span<const SourcePoint> source,
                                              std::size_t begin, std::size_t end,
                                              const PointConverters& use,
                                              std::vector<RunPoint>& converted) {
    std::optional<PlaneToWgs84Converter> zoned;
    for (std::size_t index = begin; index < end; ++index) {
        const SourcePoint& point = source[index];
        const auto lineText = [&point] { return SourceLineText(point); };
        try {
            LatLon position;
            if (auto failure =
                    ConvertPoint(point.first, point.second, use, zoned, position, lineText)) {
                return LineFailure{index, lineText(), failure->cause, std::move(failure->detail)};
            }
            RunPoint& out = converted[index];
            out.latitude = position.latitude;
            out.longitude = position.longitude;
            out.x = point.first;
            out.y = point.second;
        } catch (const ArithmeticError&) {
            return LineFailure{index, lineText(), StopCause::NotConvertible, {}};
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

// The fused converter of a run whose parameters are the same for every point
// (its constants prepared once; ConvertPlanePoint does the same per point):
// none for the seven-parameter shift, which it does not know, for WGS-84
// input and for a defined system.
std::optional<PlaneToWgs84Converter> RunConverter(const ConversionParameters& parameters,
                                                  const Ellipsoid* local,
                                                  const Transformer* defined) {
    const bool sevenParameters = parameters.rx != 0.0 || parameters.ry != 0.0 ||
                                 parameters.rz != 0.0 || parameters.ppm != 0.0;
    if (local == nullptr || sevenParameters || defined != nullptr) {
        return std::nullopt;
    }
    return std::optional<PlaneToWgs84Converter>(std::in_place, parameters.lo, parameters.h,
                                                parameters.dx, parameters.dy, parameters.dz,
                                                *local);
}

// Runs convertRange(begin, end) over `count` items in list order, on as many
// threads as pay; the first failure in list order.
// (ThreadsFor gives `threads`; chunk k is items [count·k/threads,
// count·(k+1)/threads).)
template <typename ConvertRangeOf>
std::optional<LineFailure> InChunks(std::size_t count, unsigned threads,
                                    const ConvertRangeOf& convertRange) {
    std::vector<std::optional<LineFailure>> failures(threads);
    const auto runChunk = [&](unsigned chunk) {
        failures[chunk] =
            convertRange(chunk, count * chunk / threads, count * (chunk + 1) / threads);
    };
    {
        std::vector<std::jthread> workers;
        for (unsigned chunk = 1; chunk < threads; ++chunk) {
            workers.emplace_back(runChunk, chunk);
        }
        runChunk(0);
    }  // joined here

    // Chunks are in list order, so the first chunk that failed holds the first
    // failing item.
    for (auto& failure : failures) {
        if (failure) {
            return std::move(failure);
        }
    }
    return std::nullopt;
}

}  // namespace

ConvertedLines ConvertLines(std::string_view cleanedList, std::size_t lineCount,
                            std::size_t firstLine, const ConversionParameters& parameters,
                            const Ellipsoid* local, unsigned maxThreads,
                            const Transformer* defined) {
    ConvertedLines result;
    const std::size_t count = lineCount - std::min(firstLine, lineCount);
    result.points.resize(count);
    // Where each chunk's first line starts: one walk, no list of the lines.
    const unsigned threads = ThreadsFor(count, maxThreads);
    std::vector<std::size_t> chunkStarts(threads);
    std::size_t at = 0;
    std::size_t line = 0;
    for (unsigned chunk = 0; chunk < threads; ++chunk) {
        const std::size_t first = firstLine + count * chunk / threads;
        at = LineStart(cleanedList, at, line, first);
        line = first;
        chunkStarts[chunk] = at;
    }
    const std::optional<PlaneToWgs84Converter> converter = RunConverter(parameters, local, defined);
    const bool degrees =
        defined != nullptr ? defined->source().system().IsGeographic() : local == nullptr;
    const PointConverters use{parameters, local, converter ? &*converter : nullptr, defined,
                              degrees};
    result.failure =
        InChunks(count, threads, [&](unsigned chunk, std::size_t begin, std::size_t end) {
            return ConvertRange(cleanedList, chunkStarts[chunk], firstLine + begin, firstLine + end,
                                firstLine, use, result.points);
        });
    return result;
}

ConvertedLines ConvertSourcePoints(std::span<const SourcePoint> points,
                                   const ConversionParameters& parameters, const Ellipsoid* local,
                                   unsigned maxThreads, const Transformer* defined) {
    ConvertedLines result;
    result.points.resize(points.size());
    const std::optional<PlaneToWgs84Converter> converter = RunConverter(parameters, local, defined);
    const bool degrees =
        defined != nullptr ? defined->source().system().IsGeographic() : local == nullptr;
    const PointConverters use{parameters, local, converter ? &*converter : nullptr, defined,
                              degrees};
    result.failure = InChunks(points.size(), ThreadsFor(points.size(), maxThreads),
                              [&](unsigned, std::size_t begin, std::size_t end) {
                                  return ConvertSourceRange(points, begin, end, use, result.points);
                              });
    return result;
}

}  // namespace wayfrel
