#include "generate_gpx.h"

#include <optional>
#include <string_view>
#include <utility>

#include "geodesy/arithmetic_error.h"
#include "geodesy/ellipsoid.h"
#include "gpx_document.h"
#include "number_field.h"
#include "plane_point.h"
#include "point_list.h"

namespace wayfrel {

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
    stop.message = StopMessage(stop, shownLine);
    return stop;
}

// Reads Lo, dx, dy, dz and H in this order; the first that is no number stops
// the run, also for WGS-84 input, which uses none of them.
std::variant<ConversionParameters, GenerateGpxStop> ReadParameters(const GenerateGpxInput& input,
                                                                   std::string& cleanedList) {
    ConversionParameters parameters;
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
        std::string normalised = input.listText;
        TH(normalised);
        return Stop(StopCause::NoComma, std::move(normalised));
    }

    auto parameterReading = ReadParameters(input, cleaned.text);
    if (auto* stop = std::get_if<GenerateGpxStop>(&parameterReading)) {
        return std::move(*stop);
    }
    const ConversionParameters parameters = std::get<ConversionParameters>(parameterReading);

    const Ellipsoid* local = nullptr;
    if (input.system != CoordinateSystem::Wgs84) {
        local = &EllipsoidFor(input.system == CoordinateSystem::Beijing54 ? "54" : "80");
    }

    const std::size_t count = cleaned.inputLines.size();
    GpxDocumentBuilder builder(count, cleaned.text.size());
    std::string_view firstName;
    std::string_view lastName;
    const std::string_view list = cleaned.text;
    std::size_t lineStart = 0;
    for (std::size_t index = 0; index < count; ++index) {
        // Cleaned lines hold no CR; each but the last is followed by CR LF.
        std::size_t lineEnd = list.find('\r', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = list.size();
        }
        const std::string_view line = list.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;

        const auto stopAtLine = [&](StopCause cause) {
            std::string lineText(line);  // before the list it points into moves away
            return Stop(cause, std::move(cleaned.text), std::move(lineText), index + 1,
                        cleaned.inputLines[index]);
        };
        PointFields fields;
        LatLon point;
        try {
            switch (ReadFields(line, fields)) {
                case FieldReading::Read:
                    break;
                case FieldReading::NoComma:
                    return stopAtLine(StopCause::NoSeparator);
                case FieldReading::OneComma:
                    return stopAtLine(StopCause::OneComma);
            }
            if (local != nullptr) {
                point = ConvertPlanePoint(fields.x, fields.y, parameters, *local);
            } else if (const auto checked = CheckWgs84Point(fields.x, fields.y)) {
                point = *checked;
            } else {
                return stopAtLine(StopCause::OutOfRange);
            }
        } catch (const ArithmeticError&) {
            return stopAtLine(StopCause::NotConvertible);
        }
        if (index == 0) {
            firstName = fields.name;
        }
        lastName = fields.name;
        builder.AddPoint(point.latitude, point.longitude, fields.name);
    }

    GenerateGpxOutput output;
    std::string document = std::move(builder).Finish(firstName, lastName);
    if (count > kMaxPointsInOutputBox) {
        output.outputBoxText = kLongDocumentWarning;
        output.holderText = std::move(document);
    } else {
        output.outputBoxText = std::move(document);
    }
    output.cleanedList = std::move(cleaned.text);
    return output;
}

}  // namespace wayfrel
