// The reverse run's bytes against the way they were first written (every
// point through the step-by-step Wgs84ToPlane, each number by std::to_chars
// to three decimals), which checks the run's fused Wgs84ToPlaneConverter and
// its row writer: the same file text in the list, CASS and CSV formats on the
// grid of the forward equality check, over every 6° and 3° zone of China and
// 350 km either side of its meridian (beyond the zone edges), three- and
// seven-parameter shifts, fixed and automatic meridians, the points first
// taken to WGS-84 by the forward conversion.
//
// By default a reduced grid (every 16th point) runs; WAYFREL_FULL_GRID=1 runs
// all of it (more than 1,000,000 points per format).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "formats/plane_formats.h"
#include "geodesy/datum_table.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/shift_model.h"
#include "geodesy/three_parameter_shift.h"
#include "geodesy/wgs84_to_plane.h"
#include "run/way_back_run.h"

namespace wayfrel {
namespace {

constexpr std::string_view kDatums[] = {"54", "80", "2000"};
constexpr PlaneFormat kFormats[] = {PlaneFormat::kList, PlaneFormat::kCass, PlaneFormat::kCsv};

void AppendOld(std::string& out, double value) {
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::string_view written(text, static_cast<std::size_t>(r.ptr - text));
    if (written.front() == '-' && written.find_first_not_of("0.", 1) == std::string_view::npos) {
        written.remove_prefix(1);
    }
    out.append(written);
}

// One row as it was written, for names without separators.
void AppendOldRow(std::string& out, const std::string& name, const PlaneCoordinates& p,
                  PlaneFormat format) {
    out += name;
    switch (format) {
        case PlaneFormat::kList:
            out += ',';
            AppendOld(out, p.x);
            out += ',';
            AppendOld(out, p.y);
            break;
        case PlaneFormat::kCass:
            out += ",,";
            AppendOld(out, p.y);
            out += ',';
            AppendOld(out, p.x);
            out += ',';
            AppendOld(out, p.h);
            break;
        case PlaneFormat::kCsv:
            out += ',';
            AppendOld(out, p.x);
            out += ',';
            AppendOld(out, p.y);
            out += ',';
            AppendOld(out, p.h);
            break;
    }
    out += "\r\n";
}

TEST(PlaneRunEquality, SameBytesInEveryFormatOnEveryZoneOfChina) {
    const bool full = std::getenv("WAYFREL_FULL_GRID") != nullptr;
    const std::size_t stride = full ? 1 : 16;
    constexpr int kEastings = 71;
    constexpr int kNorthings = 221;
    std::size_t points = 0;
    std::size_t differingFiles = 0;
    for (const std::string_view code : kDatums) {
        const Ellipsoid& local = EllipsoidFor(code);
        std::vector<std::pair<double, ZoneWidth>> meridians;
        for (double l0 = 75; l0 <= 135; l0 += 6) {  // 6° zones 13–23
            meridians.emplace_back(l0, ZoneWidth::kSix);
        }
        for (double l0 = 75; l0 <= 135; l0 += 3) {  // 3° zones 25–45
            meridians.emplace_back(l0, ZoneWidth::kThree);
        }
        for (std::size_t m = 0; m < meridians.size(); ++m) {
            const auto [l0, width] = meridians[m];
            std::mt19937_64 random(static_cast<std::uint64_t>(l0 * 1000) + code.size() * 7 +
                                   static_cast<std::uint64_t>(code[0]));
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            // One shift per meridian: the run takes one.
            ReverseParameters parameters;
            parameters.lo = l0;
            parameters.dx = -500.0 + unit(random) * 1000.0;
            parameters.dy = -500.0 + unit(random) * 1000.0;
            parameters.dz = -500.0 + unit(random) * 1000.0;
            // Every other meridian with its zone number in front of Y.
            parameters.zonePrefix = m % 2 == 1;
            parameters.zoneWidth = width;
            // Every third with a seven-parameter shift (rotations of a few
            // arc-seconds, a scale change of a few ppm).
            SevenParameters forward{parameters.dx, parameters.dy, parameters.dz};
            if (m % 3 == 2) {
                forward.rx = parameters.rx = -5.0 + unit(random) * 10.0;
                forward.ry = parameters.ry = -5.0 + unit(random) * 10.0;
                forward.rz = parameters.rz = -5.0 + unit(random) * 10.0;
                forward.ppm = parameters.ppm = -10.0 + unit(random) * 20.0;
            }
            // Every fourth (of those without zone numbers) with the meridian of
            // each point's own zone: points beyond the zone edge go to the next.
            if (m % 4 == 2) {
                parameters.lo = std::nullopt;
            }
            const Wgs84ToPlane old(local, parameters);
            const double defaultHeight = 100.0;
            for (const PlaneFormat format : kFormats) {
                std::string expected(PlaneHeading(format));
                const std::unique_ptr<WayBackRun> run =
                    WayBackRun::OnDatum(*DatumFromCode(code), parameters, defaultHeight,
                                        {.format = format, .keepPoints = false});
                std::mt19937_64 grid(random());
                std::size_t index = 0;
                for (int i = 0; i < kEastings; ++i) {
                    for (int j = 0; j < kNorthings; ++j, ++index) {
                        const double y = 150000.0 + (i + unit(grid)) * (700000.0 / kEastings);
                        const double x = 1990000.0 + (j + unit(grid)) * (4000000.0 / kNorthings);
                        const double h = -200.0 + unit(grid) * 7000.0;
                        if (index % stride != 0) {
                            continue;
                        }
                        double latitude = 0;
                        double longitude = 0;
                        PlaneToWgs84(x, y, latitude, longitude, l0, h, forward, code);
                        std::string name = "P";  // appended: GCC 12's -Wrestrict false alarm
                        name += std::to_string(index);
                        // Every third point without a height of its own.
                        const std::optional<double> height =
                            index % 3 == 0 ? std::nullopt : std::optional<double>(h);
                        AppendOldRow(
                            expected, name,
                            old.Convert(latitude, longitude, height.value_or(defaultHeight)),
                            format);
                        run->Add(name, latitude, longitude, height);
                        if (format == PlaneFormat::kList) {
                            ++points;
                        }
                    }
                }
                std::string written = std::move(*run).Finish().text.Take();
                if (written != expected) {
                    ++differingFiles;
                    std::size_t at = 0;
                    while (at < written.size() && at < expected.size() &&
                           written[at] == expected[at]) {
                        ++at;
                    }
                    const std::size_t from = at > 60 ? at - 60 : 0;
                    ADD_FAILURE() << "datum " << code << " L0 " << l0 << " format "
                                  << static_cast<int>(format) << " differs at byte " << at << ": …"
                                  << written.substr(from, 120) << " against …"
                                  << expected.substr(from, 120);
                }
            }
        }
    }
    std::printf("%zu points in three formats: %zu differing files\n", points, differingFiles);
    EXPECT_GT(points, full ? 1000000u : 60000u);
}

}  // namespace
}  // namespace wayfrel
