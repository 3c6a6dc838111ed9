/*
 * Runs one Generate-GPX conversion. The list is cleaned and must hold a comma; then the five
 * parameter texts are read, a local ellipsoid is picked from the system, every line is converted
 * and the points are fed to GpxDocumentBuilder. Every failure returns a GenerateGpxStop from Stop,
 * which also renders its message. Success returns a GenerateGpxOutput whose points name themselves
 * by byte offsets into the cleaned text that the output then owns.
 */
#include "generate_gpx.h"

#include <optional>
#include <string_view>
#include <utility>

#include "geodesy/ellipsoid.h"
#include "gpx_document.h"
#include "plane_point.h"
#include "point_conversion.h"
#include "text/number_field.h"
#include "text/point_list.h"

namespace wayfrel {

// The output box shows this text in place of the document once the point count exceeds
// kMaxPointsInOutputBox.
const char kLongDocumentWarning[] =
    "注意：数据量大于380个，text显示不出，请直接保存gpx文件，不影响结果！";

namespace {

GenerateGpxStop Stop(StopCause cause, std::string listSoFar, std::string lineText = {},
                     std::size_t shownLine = 0, std::size_t inputLine = 0,
                     std::string parameter = {}) {
    GenerateGpxStop stop;
    stop.cause = cause;
    stop.lineText = std::move(lineText);
    stop.parameter = std::move(parameter);
    stop.shownLine = shownLine;
    stop.inputLine = inputLine;
    stop.listSoFar = std::move(listSoFar);
    // The message is built last because StopMessage reads the fields filled in above.
    stop.message = StopMessage(stop, shownLine);
    return stop;
}

// Reads Lo, dx, dy, dz and H in this order; the first that is no number stops
// the run, also for WGS-84 input, which uses none of them.
std::variant<ConversionParameters, GenerateGpxStop> ReadParameters(const GenerateGpxInput& input,
                                                                   std::string& cleanedList) {
    ConversionParameters parameters;
    // Each entry refers to an input text and to a member of parameters, so the loop writes
    // straight into parameters. The order of the entries decides which label a stop names.
    const struct {
        const char* label;
        const std::string& text;
        double& value;
    } fields[] = {
        {"Lo", input.lo, parameters.lo}, {"dx", input.dx, parameters.dx},
        {"dy", input.dy, parameters.dy}, {"dz", input.dz, parameters.dz},
        {"H", input.h, parameters.h},
    };
    for (const auto& field : fields) {
        const std::optional<double> value = ReadNumberField(field.text);
        if (!value) {
            // The cleaned list moves into the stop so that the window can show it. The caller must
            // return at once and not touch its text again.
            return Stop(StopCause::ParameterNotNumber, std::move(cleanedList), field.text, 0, 0,
                        field.label);
        }
        field.value = *value;
    }
    return parameters;
}

}  // namespace

GenerateGpxResult GenerateGpx(const GenerateGpxInput& input) {
    CleanedList cleaned = NormaliseAndCleanUp(input.listText);
    // Dropped lines are empty, so the cleaned list holds a comma exactly when
    // the normalised one does.
    if (cleaned.text.find(',') == std::string::npos) {
        // The stop shows a copy of the input list passed through TH, not the cleaned text; the
        // copy leaves the input unchanged.
        std::string normalised = input.listText;
        TH(normalised);
        return Stop(StopCause::NoComma, std::move(normalised));
    }

    auto parameterReading = ReadParameters(input, cleaned.text);
    if (auto* stop = std::get_if<GenerateGpxStop>(&parameterReading)) {
        return std::move(*stop);
    }
    const ConversionParameters parameters = std::get<ConversionParameters>(parameterReading);

    // Stays null for WGS-84 input, and ConvertLines receives it that way.
    const Ellipsoid* local = nullptr;
    if (input.system != CoordinateSystem::Wgs84) {
        local = &EllipsoidFor(input.system == CoordinateSystem::Beijing54 ? "54" : "80");
    }

    const std::size_t count = cleaned.lineCount;
    // A view into cleaned.text: the names in every RunPoint are offsets into it, so it holds only
    // until cleaned.text is moved.
    const std::string_view list = cleaned.text;
    ConvertedLines converted = ConvertLines(list, count, parameters, local);
    if (const auto& failure = converted.failure) {
        std::string lineText(failure->line);  // before the list it points into moves away
        // failure->index is 0-based, so it is shifted by one for the shown line. InputLineNumber
        // maps the same index back to a line of the text as given.
        return Stop(failure->cause, std::move(cleaned.text), std::move(lineText),
                    failure->index + 1, InputLineNumber(input.listText, failure->index));
    }

    GpxDocumentBuilder builder(count, cleaned.text.size());
    const auto nameOf = [&](const RunPoint& point) {
        return list.substr(point.nameBegin, point.nameSize);
    };
    for (const RunPoint& point : converted.points) {
        builder.AddPoint(point.latitude, point.longitude, nameOf(point));
    }
    // Empty when there are no points, since back() of an empty vector is undefined.
    const std::string_view lastName =
        count > 0 ? nameOf(converted.points.back()) : std::string_view();

    // The route is named after the first point, never after lines before it.
    const std::string_view firstName = FirstName(list).value_or(std::string_view());
    GenerateGpxOutput output;
    std::string document = std::move(builder).Finish(firstName, lastName);
    // With 382 or more points the document goes to holderText, and document() then returns the
    // holder.
    if (count > kMaxPointsInOutputBox) {
        output.outputBoxText = kLongDocumentWarning;
        output.holderText = std::move(document);
    } else {
        output.outputBoxText = std::move(document);
    }
    // Both names are copied into strings here, before cleaned.text is moved below and the views
    // into it stop being usable.
    output.firstName = firstName;
    output.lastName = lastName;
    output.system = input.system;
    output.points = std::move(converted.points);
    output.cleanedList = std::move(cleaned.text);
    return output;
}

}  // namespace wayfrel
