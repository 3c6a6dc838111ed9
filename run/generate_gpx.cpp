#include "run/generate_gpx.h"

#include <optional>
#include <string_view>
#include <utility>

#include "formats/gpx_document.h"
#include "geodesy/arithmetic_error.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/transformation.h"
#include "run/parameter_check.h"
#include "run/plane_point.h"
#include "run/point_conversion.h"
#include "text/number_field.h"
#include "text/packed_angle_field.h"
#include "text/point_list.h"
#include "text/quote.h"

namespace wayfrel {

namespace {

GenerateGpxStop Stop(StopCause cause, std::string listSoFar, std::string lineText = {},
                     std::size_t shownLine = 0, std::size_t inputLine = 0,
                     std::string parameter = {}, std::string detail = {}) {
    GenerateGpxStop stop;
    stop.detail = std::move(detail);
    stop.cause = cause;
    stop.lineText = std::move(lineText);
    stop.parameter = std::move(parameter);
    stop.shownLine = shownLine;
    stop.inputLine = inputLine;
    stop.listSoFar = std::move(listSoFar);
    stop.message = StopMessage(stop, shownLine);
    return stop;
}

// Reads Lo, dx, dy, dz, H, rx, ry, rz and ppm in this order; the first that is
// no number, or one outside what the parameter can be (run/parameter_check,
// the ranges of both directions), stops the run, also for WGS-84 input, which
// uses none of them.
std::variant<ConversionParameters, GenerateGpxStop> ReadParameters(const GenerateGpxInput& input,
                                                                   std::string& cleanedList) {
    ConversionParameters parameters;
    const struct {
        const char* label;
        const std::string& text;
        double& value;
    } fields[] = {
        {"Lo", input.lo, parameters.lo},    {"dx", input.dx, parameters.dx},
        {"dy", input.dy, parameters.dy},    {"dz", input.dz, parameters.dz},
        {"H", input.h, parameters.h},       {"rx", input.rx, parameters.rx},
        {"ry", input.ry, parameters.ry},    {"rz", input.rz, parameters.rz},
        {"ppm", input.ppm, parameters.ppm},
    };
    for (const auto& field : fields) {
        ParameterReading read = ReadParameter(field.label, field.text);
        if (!read.value) {
            return Stop(StopCause::ParameterNotNumber, std::move(cleanedList), field.text, 0, 0,
                        field.label, std::move(read.detail));
        }
        field.value = *read.value;
    }
    if (auto problem = PackedAngleProblem("Lo", PlainNumberText(input.lo), parameters.lo)) {
        return Stop(StopCause::ParameterNotNumber, std::move(cleanedList), input.lo, 0, 0, "Lo",
                    std::move(*problem));
    }
    return parameters;
}

// What every point of a run is converted with, made once.
struct RunSetup {
    const Ellipsoid* local = nullptr;  // the plane datum's ellipsoid; none for degrees
    std::optional<Transformer> defined;
};

// The run's setup for `input`; a stop when a defined system cannot be used.
std::optional<GenerateGpxStop> Prepare(const GenerateGpxInput& input, RunSetup& setup,
                                       std::string& listSoFar) {
    const bool degrees =
        input.defined ? input.defined->IsGeographic() : input.system == Datum::kWgs84;
    if (!degrees && !input.defined) {
        setup.local = &DatumInfoOf(input.system).ellipsoid();
    }
    // A defined system goes to WGS-84 through its own projection and shift.
    if (input.defined) {
        try {
            setup.defined.emplace(
                Transformation{{}, *input.defined, StandardSystem(Datum::kWgs84), {}, {}});
        } catch (const ArithmeticError& error) {
            return Stop(StopCause::ParameterNotNumber, std::move(listSoFar), {}, 0, 0, "坐标系",
                        std::string("坐标系无法使用：") + error.what());
        }
    }
    return std::nullopt;
}

// The finished run: the document of `points` (their names places in `names`,
// the cleaned list or the names of points that came read) and what the
// writers take.
GenerateGpxOutput Finish(const GenerateGpxInput& input, bool degrees, std::vector<RunPoint> points,
                         std::string names) {
    const std::string_view list = names;
    GpxDocumentBuilder builder(points.size(), list.size());
    const auto nameOf = [&](const RunPoint& point) {
        return list.substr(point.nameBegin, point.nameSize);
    };
    for (const RunPoint& point : points) {
        builder.AddPoint(point.latitude, point.longitude, nameOf(point));
    }
    // The route runs from the first point to the last, never from a heading.
    const std::string_view firstName = nameOf(points.front());
    const std::string_view lastName = nameOf(points.back());
    GenerateGpxOutput output;
    output.document = std::move(builder).Finish(firstName, lastName);
    output.firstName = firstName;
    output.lastName = lastName;
    output.system = input.system;
    if (input.defined) {
        // What the preview and the exports take the points for: degrees, or
        // plane coordinates (a plane datum's name; WGS-84 and a user
        // ellipsoid's plane read as CGCS2000's, one ellipsoid of the same size).
        const Datum datum = input.defined->datum.value_or(Datum::kCgcs2000);
        output.system = degrees ? Datum::kWgs84 : datum == Datum::kWgs84 ? Datum::kCgcs2000 : datum;
    }
    output.points = std::move(points);
    output.cleanedList = std::move(names);
    return output;
}

// The run of points that came read (GenerateGpxInput::points): the list
// run's parameters, checks and conversion, each stop naming the point's row.
GenerateGpxResult GenerateGpxOfPoints(const GenerateGpxInput& input,
                                      const std::vector<SourcePoint>& points,
                                      const GenerateGpxOptions& options) {
    if (points.empty()) {
        return Stop(StopCause::EmptyList, {});
    }
    std::string none;
    auto parameterReading = ReadParameters(input, none);
    if (auto* stop = std::get_if<GenerateGpxStop>(&parameterReading)) {
        return std::move(*stop);
    }
    const ConversionParameters parameters = std::get<ConversionParameters>(parameterReading);
    RunSetup setup;
    if (auto stop = Prepare(input, setup, none)) {
        return std::move(*stop);
    }
    ConvertedLines converted =
        ConvertSourcePoints(points, parameters, setup.local, options.maxThreads,
                            setup.defined ? &*setup.defined : nullptr);
    if (auto& failure = converted.failure) {
        return Stop(failure->cause, {}, std::move(failure->line), failure->index + 1,
                    points[failure->index].row, {}, std::move(failure->detail));
    }
    // The names, one a line, for the writers (ConvertedPoints::name).
    std::size_t size = 0;
    for (const SourcePoint& point : points) {
        size += point.name.size() + 2;
    }
    std::string names;
    names.reserve(size);
    for (std::size_t i = 0; i < points.size(); ++i) {
        converted.points[i].nameBegin = names.size();
        converted.points[i].nameSize = points[i].name.size();
        names += points[i].name;
        names += "\r\n";
    }
    const bool degrees =
        input.defined ? input.defined->IsGeographic() : input.system == Datum::kWgs84;
    GenerateGpxOutput output =
        Finish(input, degrees, std::move(converted.points), std::move(names));
    output.ownHeights.reserve(points.size());
    for (const SourcePoint& point : points) {
        output.ownHeights.push_back(point.h);
    }
    return output;
}

}  // namespace

GenerateGpxResult GenerateGpx(const GenerateGpxInput& input, const GenerateGpxOptions& options) {
    if (input.points) {
        return GenerateGpxOfPoints(input, *input.points, options);
    }
    const bool degrees =
        input.defined ? input.defined->IsGeographic() : input.system == Datum::kWgs84;
    const ListKind kind = degrees ? ListKind::Degrees : ListKind::Plane;
    CleanedList cleaned = NormaliseAndCleanUp(input.listText, kind);
    if (cleaned.lineCount == 0) {
        return Stop(StopCause::EmptyList, std::move(cleaned.text));
    }
    // Dropped lines hold no more than separators, so the cleaned list holds a
    // comma exactly when some line holds a separator next to other text.
    if (cleaned.text.find(',') == std::string::npos) {
        std::string normalised = input.listText;
        TH(normalised, kind);
        return Stop(StopCause::NoComma, std::move(normalised));
    }

    auto parameterReading = ReadParameters(input, cleaned.text);
    if (auto* stop = std::get_if<GenerateGpxStop>(&parameterReading)) {
        return std::move(*stop);
    }
    const ConversionParameters parameters = std::get<ConversionParameters>(parameterReading);
    if (const std::size_t mixed = MixedSeparatorLine(input.listText); mixed > 0) {
        const std::string_view text = input.listText;
        std::size_t begin = 0;
        for (std::size_t line = 1; line < mixed; ++line) {
            begin = text.find_first_of("\r\n", begin);
            begin += text.substr(begin, 2) == "\r\n" ? 2 : 1;
        }
        const std::string raw(text.substr(begin, text.find_first_of("\r\n", begin) - begin));
        const std::size_t shown = CleanedIndexOf(text, mixed, kind) + 1;
        return Stop(
            StopCause::NotNumber, std::move(cleaned.text), raw, shown, mixed, {},
            "用制表符或分号分隔，字段中却又有逗号（小数点请用“.”，同一行只用一种分隔符）：" +
                Quote(raw));
    }

    RunSetup setup;
    if (auto stop = Prepare(input, setup, cleaned.text)) {
        return std::move(*stop);
    }
    const std::size_t count = cleaned.lineCount;
    const std::string_view list = cleaned.text;
    // A first line such as "编号,X,Y" is a heading: kept in the list, not a point.
    const std::string_view firstLine = list.substr(0, list.find("\r\n"));
    const std::size_t headingLines =
        firstLine.find(',') != std::string_view::npos && IsHeadingLine(firstLine, degrees) ? 1 : 0;
    if (headingLines == count) {
        return Stop(StopCause::NoPoints, std::move(cleaned.text));
    }
    ConvertedLines converted =
        ConvertLines(list, count, headingLines, parameters, setup.local, options.maxThreads,
                     setup.defined ? &*setup.defined : nullptr);
    if (auto& failure = converted.failure) {
        std::string lineText(failure->line);  // before the list it points into moves away
        GenerateGpxStop stop = Stop(
            failure->cause, std::move(cleaned.text), std::move(lineText), failure->index + 1,
            InputLineNumber(input.listText, failure->index, kind), {}, std::move(failure->detail));
        return stop;
    }

    GenerateGpxOutput output =
        Finish(input, degrees, std::move(converted.points), std::move(cleaned.text));
    output.firstPointLine = headingLines + 1;
    return output;
}

}  // namespace wayfrel
