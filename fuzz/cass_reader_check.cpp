// The CASS reader. Any text: a stop names a line of the text, or the list
// keeps the text's lines one for one and a run over it stops or converts.
// Points written by `to-plane --format cass`, their names of any bytes, read
// back through `convert --input-format cass` within the six decimals'
// rounding, each name as the list writes it.
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "run/generate_gpx.h"
#include "run/way_back_run.h"
#include "text/cass_list.h"

namespace wayfrel::fuzz::cass_reader {
namespace {

std::size_t LineCount(std::string_view text) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++lines;
        }
    }
    return lines + (text.empty() || text.back() == '\n' || text.back() == '\r' ? 0 : 1);
}

// The name before each line's first comma.
std::vector<std::string> Names(std::string_view list) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        std::size_t end = list.find("\r\n", at);
        end = end == std::string_view::npos ? list.size() : end;
        const std::string_view line = list.substr(at, end - at);
        names.emplace_back(line.substr(0, line.find(',')));
        at = end + 2;
    }
    return names;
}

void AnyText(const std::string& text) {
    const auto read = CassToPointList(text);
    if (const auto* error = std::get_if<CassListError>(&read)) {
        WAYFREL_REQUIRE(error->line >= 1 && error->line <= LineCount(text), error->message);
        return;
    }
    const std::string& list = std::get<std::string>(read);
    WAYFREL_REQUIRE(LineCount(list) == LineCount(text), list);
    GenerateGpxInput input;
    input.listText = list;
    GenerateGpx(input);  // a stop or a document; the run's own harness checks which
}

void RoundTrip(FuzzInput& in) {
    std::vector<WgsPoint> points;
    const int count = 1 + in.Byte() % 8;
    for (int i = 0; i < count; ++i) {
        // 20°N–50°N, 100°E–120°E: where a 3° zone number names the meridian
        const double latitude = 20.0 + 30.0 * (in.Byte() * 256 + in.Byte()) / 65535.0;
        const double longitude = 100.0 + 20.0 * (in.Byte() * 256 + in.Byte()) / 65535.0;
        // Names of any bytes the fuzzer gives (tabs, "；", blanks …), kept readable.
        std::string name = "P";
        name += std::to_string(i);  // GCC 12 warns falsely on "P" + std::string
        for (int extra = in.Byte() % 6; extra > 0; --extra) {
            const unsigned char c = in.Byte();
            if (c == 0xEF || c == 0xE3) {
                name += c == 0xEF ? "\uFF1B" : "\u3000";  // "；", "　"
            } else if (c < 0x80) {
                name += static_cast<char>(c == 0 ? ' ' : c);
            }
        }
        points.push_back({std::move(name), latitude, longitude, std::nullopt});
    }
    ReverseParameters parameters;
    parameters.zonePrefix = true;
    parameters.dx = -6;
    parameters.dy = -110;
    parameters.dz = -48;
    const auto text = [&](PlaneFormat format) {
        const auto run = WayBackRun::OnDatum(Datum::kBeijing1954, parameters, 0.0,
                                             {.format = format, .keepPoints = false});
        for (const WgsPoint& point : points) {
            run->Add(point.name, point.latitude, point.longitude, point.height);
        }
        return std::move(*run).Finish().text.Take();
    };
    const std::string written = text(PlaneFormat::kCass);
    const auto read = CassToPointList(written);
    WAYFREL_REQUIRE(std::holds_alternative<std::string>(read), written);
    GenerateGpxInput input;
    input.listText = std::get<std::string>(read);
    input.h.assign(1, '0');  // GCC 12 warns falsely on assigning the literal
    const GenerateGpxResult result = GenerateGpx(input);
    const auto* output = std::get_if<GenerateGpxOutput>(&result);
    if (output == nullptr) {
        Fail("the written file does not read back", std::get<GenerateGpxStop>(result).message);
    }
    WAYFREL_REQUIRE(output->points.size() == points.size(), written);
    WAYFREL_REQUIRE(Names(input.listText) == Names(text(PlaneFormat::kList)), written);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // 1 mm of the written plane coordinates, the heights' few metres, the
        // six decimals: well inside 2e-6°
        WAYFREL_REQUIRE(std::fabs(output->points[i].latitude - points[i].latitude) < 2e-6 &&
                            std::fabs(output->points[i].longitude - points[i].longitude) < 2e-6,
                        written + " " + Show(output->points[i].latitude) + " " +
                            Show(output->points[i].longitude));
    }
}

}  // namespace

int Check(const uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    if (in.Byte() % 2 == 0) {
        AnyText(in.Rest());
    } else {
        RoundTrip(in);
    }
    return 0;
}

}  // namespace wayfrel::fuzz::cass_reader
