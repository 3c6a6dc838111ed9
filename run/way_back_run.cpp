#include "run/way_back_run.h"

#include <charconv>

#include "formats/plane_formats.h"
#include "geodesy/arithmetic_error.h"
#include "text/number_field.h"

namespace wayfrel {
namespace {

// The shortest text that reads back as the same double, "." always.
void AppendDegrees(std::string& out, double value) {
    char text[64];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    out.append(text, r.ptr);
}

void AppendFixed(std::string& out, double value, int decimals) {
    char text[64];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    out.append(text, r.ptr);
}

}  // namespace

struct WayBackRun::Chain {
    Chain(const Transformation& t, bool through) : transformer(t), throughTransformation(through) {}
    Transformer transformer;
    bool throughTransformation;
};

WayBackRun::WayBackRun(const ConversionSettings& settings) : settings_(settings) {}
WayBackRun::~WayBackRun() = default;

std::variant<std::unique_ptr<WayBackRun>, std::string> WayBackRun::Start(
    const ConversionSettings& settings) {
    std::unique_ptr<WayBackRun> run(new WayBackRun(settings));
    WayBackResult& result = run->result_;
    if (settings.transformation || settings.system) {
        const std::optional<double> height = ReadNumberField(settings.h);
        if (!height) {
            return "参数H不是数字：“" + settings.h + "”";
        }
        run->height_ = *height;
        try {
            if (settings.transformation) {
                const Transformation& t = *settings.transformation;
                run->chain_ = std::make_unique<Chain>(t, true);
                result.kind =
                    t.local.plane ? WayBackSystemKind::kLocalGrid : WayBackSystemKind::kSystem;
                result.system = t.target;
                if (t.HasLocalModel() && result.system->projection) {
                    // A local model works on the grid without its zone number.
                    result.system->projection->zonePrefix = 0;
                }
            } else {
                run->chain_ = std::make_unique<Chain>(
                    Transformation{{}, StandardSystem(Datum::kWgs84), *settings.system, {}, {}},
                    false);
                result.kind = WayBackSystemKind::kSystem;
                result.system = *settings.system;
            }
        } catch (const ArithmeticError& error) {
            throw PlaneRunError(0, std::string("坐标系无法使用：") + error.what());
        }
        return run;
    }
    if (settings.datum == Datum::kWgs84) {
        result.kind = WayBackSystemKind::kWgs84;
        return run;
    }
    const auto reverse = ReverseSettingsFor(settings);
    if (const auto* message = std::get_if<std::string>(&reverse)) {
        return *message;
    }
    run->parameters_ = std::get<ReverseSettings>(reverse).parameters;
    run->height_ = std::get<ReverseSettings>(reverse).defaultHeight;
    run->writer_ =
        std::make_unique<PlaneRunWriter>(DatumInfoOf(settings.datum).ellipsoid(), run->parameters_,
                                         run->height_, PlaneFormat::kList);
    // The points go to formats that write more than millimetres.
    run->writer_->KeepPoints(true);
    result.kind = WayBackSystemKind::kBuiltInPlane;
    result.datum = settings.datum;
    const ReverseParameters& p = run->parameters_;
    result.shift = {p.dx, p.dy, p.dz, p.rx, p.ry, p.rz, p.ppm};
    return run;
}

void WayBackRun::Add(std::string_view name, double latitude, double longitude,
                     std::optional<double> height) {
    std::string& text = result_.listText;
    if (writer_) {
        writer_->Add(name, latitude, longitude, height);
    } else if (chain_) {
        SystemPoint out;
        try {
            out = chain_->transformer.Convert({latitude, longitude, height.value_or(height_)});
        } catch (const ArithmeticError&) {
            throw PlaneRunError(count_,
                                "点“" + std::string(name) + "”无法换算（不在坐标系的有效范围内）");
        }
        if (chain_->throughTransformation) {
            if (auto warning = chain_->transformer.HullWarning(std::string(name), out)) {
                result_.warnings.push_back(std::move(*warning));
            }
            AppendPlaneRow(text, {name, out.x, out.y, out.h}, PlaneFormat::kList);
        } else {
            text += ListSafeName(name);
            text += ',';
            if (result_.system->IsGeographic()) {
                AppendDegrees(text, out.x);
                text += ',';
                AppendDegrees(text, out.y);
            } else {
                AppendFixed(text, out.x, 3);
                text += ',';
                AppendFixed(text, out.y, 3);
            }
            text += "\r\n";
        }
        result_.points.push_back({std::string(name), count_ + 1, out.x, out.y, out.h});
    } else {
        text += ListSafeName(name);
        text += ',';
        AppendDegrees(text, latitude);
        text += ',';
        AppendDegrees(text, longitude);
        text += "\r\n";
        result_.points.push_back(
            {std::string(name), count_ + 1, latitude, longitude, height.value_or(0.0)});
    }
    ++count_;
}

WayBackResult WayBackRun::Finish() && {
    if (writer_) {
        const auto& kept = writer_->points();
        result_.points.reserve(kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const PlaneCoordinates& c = kept[i].plane;
            result_.points.push_back({kept[i].name, i + 1, c.x, c.y, c.h});
        }
        result_.meridians = writer_->meridians();
        if (!kept.empty()) {
            result_.zonePrefix = kept.front().plane.zone;
        }
        // The file's EPSG code follows the zone family the user chose.
        result_.zoneWidth = settings_.meridian == MeridianChoice::kZone3   ? 3
                            : settings_.meridian == MeridianChoice::kZone6 ? 6
                                                                           : 0;
        result_.listText = writer_->TakeText();
        writer_.reset();
    }
    return std::move(result_);
}

}  // namespace wayfrel
