/*
 * Parses and prints a one-line spelling of a coordinate system: a datum name, optionally followed
 * by a colon and comma-separated key=value items. The items set the ellipsoid, a Gauss-Krüger
 * projection, a seven-parameter shift to WGS-84, the rotation convention and a geoid.
 * ParseSystemSpelling starts from the datum's standard system, overrides it item by item, and at
 * the first bad item throws SystemSpellingError naming the key. PrintSystemSpelling writes only
 * what differs from the datum's defaults, in a fixed key order, so printing a parsed spelling can
 * reorder its items.
 */
#include "system_spelling.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "geodesy/wgs84_to_plane.h"
#include "number_field.h"
#include "packed_angle_field.h"
#include "quote.h"

namespace wayfrel {
namespace {

// The accepted keys; values in ParseSystemSpelling is indexed in parallel with this array, so each
// key here has exactly one slot there.
constexpr std::array<std::string_view, 19> kKeys = {
    "a",  "rf", "lo", "zone3", "zone6", "prefix", "k0",  "fe",   "fn",   "h0",
    "dx", "dy", "dz", "rx",    "ry",    "rz",     "ppm", "conv", "geoid"};

// With fixed format and no precision, std::to_chars gives the shortest digits that read back as
// the same double, so 0.5 prints as 0.5 and 6378137 as 6378137.
std::string Text(double value) {
    char text[64];
    // Shortest round-trip digits, never an exponent (the ranges keep it short).
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    return std::string(text, end);
}

std::string RangeText(FieldRange range) {
    return Text(range.lowest) + "～" + Text(range.highest);
}

// Every refusal throws; the key names the offending parameter and is empty for a bad datum part.
[[noreturn]] void Refuse(std::string_view key, const std::string& message) {
    throw SystemSpellingError(std::string(key), message);
}

double Number(std::string_view key, std::string_view value, FieldRange range) {
    const std::optional<double> number = ReadNumberField(value);
    if (!number) {
        Refuse(key, "参数“" + std::string(key) + "”的值" + Quote(value) + "不是数字");
    }
    // The bounds come from the FieldRange passed in, and the message spells them out with
    // RangeText.
    if (!InRange(*number, range)) {
        Refuse(key, "参数“" + std::string(key) + "”的值" + Quote(value) + "超出范围（" +
                        RangeText(range) + "）");
    }
    return *number;
}

int WholeNumber(std::string_view key, std::string_view value, FieldRange range) {
    const double number = Number(key, value, range);
    // Fractional values are refused rather than truncated: zone6=20.5 fails, while 20.0 passes as
    // 20.
    if (number != std::floor(number)) {
        Refuse(key, "参数“" + std::string(key) + "”的值" + Quote(value) + "不是整数");
    }
    return static_cast<int>(number);
}

// Degrees to a packed angle, to 10⁻⁸ of the packed value (10⁻⁴″): rounded as
// a whole count of those units first, so that 59.99999″ carries into the
// minutes instead of printing as 60″.
std::string PackedText(double degrees) {
    // Example: 30.5° gives 1098000000 units, so 109800 s and fraction 0, which is 30°, 30′, 0″. It
    // prints as 30.30000000 and is then trimmed to 30.3.
    const long long units = std::llround(degrees * 3600.0 * 10000.0);
    const long long seconds = units / 10000;
    const long long fraction = units % 10000;
    const long long whole = seconds / 3600;
    const long long minutes = seconds / 60 % 60;
    const long long secs = seconds % 60;
    char text[48];
    const int length =
        std::snprintf(text, sizeof text, "%lld.%02lld%02lld%04lld", whole, minutes, secs, fraction);
    std::string out(text, static_cast<std::size_t>(std::max(length, 0)));
    // Trimming stops at the decimal point, so zeros in the whole degrees survive: 120° prints as
    // 120.00000000, trims to 120. and then loses the point.
    while (out.back() == '0') {
        out.pop_back();
    }
    if (out.back() == '.') {
        out.pop_back();
    }
    return out;
}

}  // namespace

CoordinateSystem ParseSystemSpelling(std::string_view text) {
    // Everything before the first colon is the datum; without a colon the whole text is the datum
    // and no items are read.
    const std::size_t colon = text.find(':');
    const std::string_view datumText = text.substr(0, colon);
    CoordinateSystem system;
    const bool custom = datumText == "custom";
    if (custom) {
        // custom starts from a default-constructed system with no datum; its ellipsoid comes from
        // a and rf below.
        system.datum.reset();
    } else if (const std::optional<Datum> datum = DatumFromOption(datumText)) {
        system = StandardSystem(*datum);
    } else {
        Refuse("",
               "未知的基准" + Quote(datumText) + "（可用 bj54、xa80、cgcs2000、wgs84、custom）");
    }

    std::array<std::optional<std::string_view>, kKeys.size()> values;
    if (colon != std::string_view::npos) {
        std::string_view rest = text.substr(colon + 1);
        // Items are split on commas, and each value is everything after the item's first '='. An
        // empty item, such as one after a trailing comma or a bare colon, has an empty key and is
        // refused as unknown.
        while (true) {
            const std::size_t comma = rest.find(',');
            const std::string_view item = rest.substr(0, comma);
            const std::size_t equals = item.find('=');
            const std::string_view key = item.substr(0, equals);
            std::size_t index = 0;
            while (index < kKeys.size() && kKeys[index] != key) {
                ++index;
            }
            if (index == kKeys.size()) {
                Refuse(key, "未知的参数" + Quote(key));
            }
            if (equals == std::string_view::npos) {
                Refuse(key, "参数“" + std::string(key) + "”缺少“=值”");
            }
            // A repeated key is refused even when both values are equal.
            if (values[index]) {
                Refuse(key, "参数“" + std::string(key) + "”重复");
            }
            values[index] = item.substr(equals + 1);
            if (comma == std::string_view::npos) {
                break;
            }
            rest = rest.substr(comma + 1);
        }
    }
    // Looks up a key's value by its position in kKeys; a name not in kKeys yields no value.
    const auto value = [&](std::string_view key) {
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            if (kKeys[i] == key) {
                return values[i];
            }
        }
        return std::optional<std::string_view>();
    };

    // a and rf are required for custom and refused for any named datum, which brings its own
    // ellipsoid.
    for (std::string_view key : {"a", "rf"}) {
        if (custom && !value(key)) {
            Refuse(key, "custom 基准需要参数“" + std::string(key) + "”");
        }
        if (!custom && value(key)) {
            Refuse(key, "参数“" + std::string(key) + "”只用于 custom 基准");
        }
    }
    if (custom) {
        system.semiMajorAxis = Number("a", *value("a"), kSemiMajorAxisRange);
        system.inverseFlattening = Number("rf", *value("rf"), kInverseFlatteningRange);
    }

    // The central meridian comes from exactly one of lo, zone3 and zone6. With two or more, the
    // error is blamed on zone6 when it is given, otherwise on zone3.
    const int ways = (value("lo") ? 1 : 0) + (value("zone3") ? 1 : 0) + (value("zone6") ? 1 : 0);
    if (ways > 1) {
        const std::string_view second = value("zone6") ? "zone6" : "zone3";
        Refuse(second, "参数“lo”、“zone3”、“zone6”只能用一个");
    }
    if (ways == 1) {
        GaussKrugerProjection p;
        if (value("lo")) {
            // lo is a packed angle (whole degrees, then two digits each of minutes and seconds
            // after the point, as PackedText writes). It is range-checked as typed, checked for
            // minutes and seconds below 60, then converted and checked again in degrees.
            const double packed = Number("lo", *value("lo"), kCentralMeridianRange);
            // Minutes and seconds below 60, as every packed angle typed anywhere.
            if (const auto problem = PackedAngleProblem("lo", *value("lo"), packed)) {
                Refuse("lo", *problem);
            }
            p.centralMeridian = PackedToDegrees(packed);
            if (!InRange(p.centralMeridian, kCentralMeridianRange)) {
                Refuse("lo", "参数“lo”的值" + Quote(*value("lo")) + "超出范围（0～180）");
            }
        } else {
            const bool three = value("zone3").has_value();
            p.zoneWidth = three ? 3 : 6;
            p.zoneNumber =
                WholeNumber(three ? "zone3" : "zone6", three ? *value("zone3") : *value("zone6"),
                            three ? kZone3Range : kZone6Range);
            // Zone centres: zone3=39 gives 3·39 = 117°, and zone6=20 gives 6·20−3 = 117°.
            p.centralMeridian = three ? 3.0 * p.zoneNumber : 6.0 * p.zoneNumber - 3.0;
            // A zone-based system carries its zone number as prefix by default, and prefix=no
            // clears it. A lo-based system keeps zoneWidth 0, so prefix is refused for it.
            p.zonePrefix = p.zoneNumber;
        }
        if (const auto prefix = value("prefix")) {
            if (p.zoneWidth == 0) {
                Refuse("prefix", "参数“prefix”需要“zone3”或“zone6”");
            }
            if (*prefix == "no") {
                p.zonePrefix = 0;
            } else if (*prefix != "yes") {
                Refuse("prefix", "参数“prefix”的值" + Quote(*prefix) + "应为 yes 或 no");
            }
        }
        if (const auto v = value("k0")) {
            p.k0 = Number("k0", *v, kScaleRange);
        }
        if (const auto v = value("fe")) {
            p.falseEasting = Number("fe", *v, kFalseEastingRange);
        }
        if (const auto v = value("fn")) {
            p.falseNorthing = Number("fn", *v, kFalseNorthingRange);
        }
        if (const auto v = value("h0")) {
            p.projectionHeight = Number("h0", *v, kProjectionHeightRange);
        }
        system.projection = p;
    } else {
        // Without a projection, the projection-only keys are refused rather than ignored.
        for (std::string_view key : {"prefix", "k0", "fe", "fn", "h0"}) {
            if (value(key)) {
                Refuse(key, "参数“" + std::string(key) +
                                "”只用于投影坐标（需要“lo”、“zone3”或“zone6”）");
            }
        }
    }

    // Shift parameters start from the datum's standard values, or a default-constructed set for
    // custom, and each given key overrides one of them.
    SevenParameters& s = system.toWgs84;
    const struct {
        std::string_view key;
        double* field;
        FieldRange range;
    } shiftKeys[] = {
        {"dx", &s.dx, kTranslationRange},   {"dy", &s.dy, kTranslationRange},
        {"dz", &s.dz, kTranslationRange},   {"rx", &s.rx, kRotationRange},
        {"ry", &s.ry, kRotationRange},      {"rz", &s.rz, kRotationRange},
        {"ppm", &s.ppm, kScaleChangeRange},
    };
    for (const auto& k : shiftKeys) {
        if (const auto v = value(k.key)) {
            *k.field = Number(k.key, *v, k.range);
        }
    }
    if (const auto conv = value("conv")) {
        // The negation applies to whatever rotations s holds at this point, given or inherited
        // from the datum, and PrintSystemSpelling negates them back before comparing.
        if (*conv == "pv") {
            // Position vector: the same rotations turned the other way; held
            // in the coordinate-frame sense, spelled back as given.
            system.positionVector = true;
            s.rx = -s.rx;
            s.ry = -s.ry;
            s.rz = -s.rz;
        } else if (*conv != "cf") {
            Refuse("conv", "参数“conv”的值" + Quote(*conv) +
                               "应为 cf（坐标框架，coordinate frame）或 pv（位置向量，position "
                               "vector）");
        }
    }
    // The geoid text is kept as spelled, unparsed, provided it is not empty.
    if (const auto v = value("geoid")) {
        if (v->empty()) {
            Refuse("geoid", "参数“geoid”的值为空（应为 egm96 或格网文件）");
        }
        system.geoid.spelling = std::string(*v);
    }
    return system;
}

std::string PrintSystemSpelling(const CoordinateSystem& system) {
    std::string out;
    std::vector<std::string> items;
    SevenParameters defaults;
    // A named datum prints its option and takes its default shift as the baseline for comparison.
    // custom prints a and rf and compares against a default-constructed SevenParameters.
    if (system.datum) {
        out = DatumInfoOf(*system.datum).option;
        defaults = DatumInfoOf(*system.datum).defaultShift;
    } else {
        out = "custom";
        items.push_back("a=" + Text(system.semiMajorAxis));
        items.push_back("rf=" + Text(system.inverseFlattening));
    }
    if (system.projection) {
        const GaussKrugerProjection& p = *system.projection;
        // A zone-based projection prints its zone, plus prefix=no only when the prefix was
        // cleared; a lo-based one prints its central meridian as a packed angle. k0, fe, fn and h0
        // print only when they differ from 1, 500000, 0 and 0.
        if (p.zoneWidth != 0) {
            items.push_back((p.zoneWidth == 3 ? "zone3=" : "zone6=") +
                            std::to_string(p.zoneNumber));
            if (p.zonePrefix == 0) {
                items.push_back("prefix=no");
            }
        } else {
            items.push_back("lo=" + PackedText(p.centralMeridian));
        }
        if (p.k0 != 1.0) {
            items.push_back("k0=" + Text(p.k0));
        }
        if (p.falseEasting != 500000.0) {
            items.push_back("fe=" + Text(p.falseEasting));
        }
        if (p.falseNorthing != 0.0) {
            items.push_back("fn=" + Text(p.falseNorthing));
        }
        if (p.projectionHeight != 0.0) {
            items.push_back("h0=" + Text(p.projectionHeight));
        }
    }
    SevenParameters s = system.toWgs84;
    // Undoes the parse-time negation so the rotations print in the convention the spelling names.
    if (system.positionVector) {
        s.rx = -s.rx;
        s.ry = -s.ry;
        s.rz = -s.rz;
    }
    const std::pair<const char*, std::pair<double, double>> shift[] = {
        {"dx", {s.dx, defaults.dx}},    {"dy", {s.dy, defaults.dy}}, {"dz", {s.dz, defaults.dz}},
        {"rx", {s.rx, defaults.rx}},    {"ry", {s.ry, defaults.ry}}, {"rz", {s.rz, defaults.rz}},
        {"ppm", {s.ppm, defaults.ppm}},
    };
    for (const auto& [key, v] : shift) {
        if (v.first != v.second) {
            items.push_back(std::string(key) + "=" + Text(v.first));
        }
    }
    if (system.positionVector) {
        items.push_back("conv=pv");
    }
    if (system.geoid.present()) {
        items.push_back("geoid=" + system.geoid.spelling);
    }
    // The first item follows a colon and the rest follow commas. For example, a system with
    // zone6=20 and the prefix cleared prints its datum option, then :zone6=20,prefix=no.
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i == 0 ? ":" : ",") + items[i];
    }
    return out;
}

}  // namespace wayfrel
