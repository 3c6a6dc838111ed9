/*
 * Carries WGS-84 points, added one at a time, onto whichever system the settings put in force, and
 * leaves text rows, kept points and the system they landed on in one WayBackResult. Start (or
 * OnDatum for the built-in grids) picks the branch: a prepared Plane projection, a Chain through a
 * Transformer, or neither, when points stay in degrees. Add sends each point to that branch and
 * counts it only once it converts. Finish comes last and, on the built-in branch, builds the
 * result's system from the meridians and first zone recorded during Add.
 */
#include "run/way_back_run.h"

#include <algorithm>
#include <charconv>

#include "geodesy/arithmetic_error.h"
#include "geodesy/geoid_grid.h"
#include "geodesy/wgs84_to_plane_converter.h"
#include "run/transformation_run.h"
#include "text/number_field.h"

namespace wayfrel {
namespace {

// The shortest text that reads back as the same double, "." always.
void AppendDegrees(std::string& out, double value) {
    // std::to_chars ignores the locale, so the mark is always "."; 64 bytes is more than the
    // longest shortest-form text of a double.
    char text[64];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    out.append(text, r.ptr);
}

// "name,B,L" CR LF, the degrees as given.
void AppendDegreeRow(RowText& text, std::string_view name, double latitude, double longitude) {
    std::string row = ListSafeName(name);
    row += ',';
    AppendDegrees(row, latitude);
    row += ',';
    AppendDegrees(row, longitude);
    row += "\r\n";
    text.Append(row);
}

void AppendRow(RowText& text, const PlaneRow& row, PlaneFormat format) {
    // WritePlaneRow writes into the room Text gives, sized from the name's length by PlaneRowRoom,
    // and Written is told what it returned.
    text.Written(WritePlaneRow(text.Room(PlaneRowRoom(row.name.size())), row, format));
}

}  // namespace

// The built-in branch: the conversion prepared once for the run.
struct WayBackRun::Plane {
    // Building the converter can throw ZoneNumberError or ArithmeticError; OnDatum turns both into
    // a WayBackError with index 0.
    Plane(Datum d, const ReverseParameters& p)
        : datum(d), parameters(p), projection(DatumInfoOf(d).ellipsoid(), p) {}
    Datum datum;
    ReverseParameters parameters;
    Wgs84ToPlaneConverter projection;
    // Set by AddBuiltIn: lastMeridian lets a run of points on one meridian skip the search of
    // meridians, and firstZone (the first point's zone only) becomes the file system's zone prefix
    // in Finish.
    double lastMeridian = 0.0;
    int firstZone = 0;
};

// A saved system, or a transformation in force.
struct WayBackRun::Chain {
    Chain(const Transformation& t, bool through) : transformer(t), throughTransformation(through) {}
    Transformer transformer;
    // True only for a transformation in force; only then are hull warnings asked for.
    bool throughTransformation;
};

WayBackRun::WayBackRun(const WayBackOptions& options) : options_(options) {}
WayBackRun::~WayBackRun() = default;

std::unique_ptr<WayBackRun> WayBackRun::OnDatum(Datum datum, const ReverseParameters& parameters,
                                                double defaultHeight,
                                                const WayBackOptions& options) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<WayBackRun> run(new WayBackRun(options));
    try {
        run->plane_ = std::make_unique<Plane>(datum, parameters);
    } catch (const ZoneNumberError&) {
        throw WayBackError(0, "中央子午线没有3°带或6°带带号，无法加带号");
    } catch (const ArithmeticError&) {
        throw WayBackError(0, "中央子午线无法换算");
    }
    run->height_ = defaultHeight;
    run->result_.kind = WayBackSystemKind::kBuiltInPlane;
    run->result_.text.Append(PlaneHeading(options.format));
    if (options.spillText) {
        run->result_.text.SpillToTemporaryFile();
    }
    return run;
}

std::variant<std::unique_ptr<WayBackRun>, std::string> WayBackRun::Start(
    const ConversionSettings& settings, const WayBackOptions& options) {
    // Only a built-in plane datum, with neither a transformation nor a saved system, takes the
    // Plane branch; ReverseSettingsFor gives the message naming a parameter that is no number.
    if (!settings.transformation && !settings.system && settings.datum != Datum::kWgs84) {
        const auto reverse = ReverseSettingsFor(settings);
        if (const auto* message = std::get_if<std::string>(&reverse)) {
            return *message;
        }
        const ReverseSettings& read = std::get<ReverseSettings>(reverse);
        return OnDatum(settings.datum, read.parameters, read.defaultHeight, options);
    }
    std::unique_ptr<WayBackRun> run(new WayBackRun(options));
    WayBackResult& result = run->result_;
    if (options.spillText) {
        result.text.SpillToTemporaryFile();
    }
    // WGS-84 selected: no chain, no heading and no H to read; Add writes the degrees as given.
    if (!settings.transformation && !settings.system) {
        result.kind = WayBackSystemKind::kWgs84;
        return run;
    }
    // H is read only on the chain branches, where it is the height of points that give none.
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
            // What a file of the points must carry: the shift the chain used.
            result.system = OutputSystemAsUsed(t, false);
            if (t.HasLocalModel() && result.system->projection) {
                // A local model works on the grid without its zone number.
                result.system->projection->zonePrefix = 0;
            }
            result.text.Append(PlaneHeading(options.format));
        } else {
            // A saved system runs as a chain from standard WGS-84 to it; false keeps hull warnings
            // off.
            run->chain_ = std::make_unique<Chain>(
                Transformation{{}, StandardSystem(Datum::kWgs84), *settings.system, {}, {}}, false);
            result.kind = WayBackSystemKind::kSystem;
            result.system = *settings.system;
            // A geographic system's rows are "name,B,L", which take no plane heading.
            if (!settings.system->IsGeographic()) {
                result.text.Append(PlaneHeading(options.format));
            }
        }
    } catch (const ArithmeticError& error) {
        throw WayBackError(0, std::string("坐标系无法使用：") + error.what());
    }
    return run;
}

void WayBackRun::Add(std::string_view name, double latitude, double longitude,
                     std::optional<double> height) {
    if (plane_) {
        AddBuiltIn(name, latitude, longitude, height.value_or(height_));
    } else if (chain_) {
        AddThroughChain(name, latitude, longitude, height.value_or(height_));
    } else {
        if (options_.writeRows) {
            AppendDegreeRow(result_.text, name, latitude, longitude);
        }
        if (options_.keepPoints) {
            // pointCount is raised only after this, so pointCount + 1 is the point's 1-based line.
            result_.points.push_back({std::string(name), result_.pointCount + 1, latitude,
                                      longitude, height.value_or(0.0)});
        }
    }
    // Reached only when the branch did not throw, so a failed point is neither counted nor kept,
    // and its WayBackError carries its 0-based index: the third point failing gives index 2 and
    // "第3个点…".
    ++result_.pointCount;
}

void WayBackRun::AddBuiltIn(std::string_view name, double latitude, double longitude,
                            double height) {
    const auto named = [&] {
        std::string text = "第" + std::to_string(result_.pointCount + 1) + "个点“";
        text.append(name);
        text += "”";
        return text;
    };
    Plane& plane = *plane_;
    PlaneCoordinates at;
    try {
        // Kept points go to formats that write more than millimetres: they take
        // Wgs84ToPlane itself, to the last bit.
        at = options_.keepPoints
                 ? plane.projection.stepByStep().Convert(latitude, longitude, height)
                 : plane.projection.Convert(latitude, longitude, height);
    } catch (const ZoneNumberError&) {
        throw WayBackError(result_.pointCount, named() + "所在的带没有3°带或6°带带号，无法加带号");
    } catch (const ArithmeticError&) {
        throw WayBackError(result_.pointCount, named() + "无法换算（离中央子午线太远或坐标无效）");
    }
    if (options_.writeRows) {
        AppendRow(result_.text, {name, at.x, at.y, at.h}, options_.format);
    }
    std::vector<double>& meridians = result_.meridians;
    // The zone prefix comes from the first point alone, even when later points fall in other
    // zones.
    if (meridians.empty()) {
        plane.firstZone = at.zone;
    }
    // Meridians 111, 117, 111 in turn: the third differs from lastMeridian 117, the search finds
    // 111 already there, and the list stays [111, 117] in order of first use.
    if (meridians.empty() || at.meridian != plane.lastMeridian) {
        if (std::find(meridians.begin(), meridians.end(), at.meridian) == meridians.end()) {
            meridians.push_back(at.meridian);
        }
        plane.lastMeridian = at.meridian;
    }
    if (options_.keepPoints) {
        result_.points.push_back({std::string(name), result_.pointCount + 1, at.x, at.y, at.h});
    }
}

void WayBackRun::AddThroughChain(std::string_view name, double latitude, double longitude,
                                 double height) {
    SystemPoint out;
    const auto named = [&] { return "点“" + std::string(name) + "”"; };
    try {
        // The narrower errors are caught ahead of ArithmeticError so their own messages are given;
        // any other arithmetic failure gets the range message.
        out = chain_->transformer.Convert({latitude, longitude, height});
    } catch (const ZoneEastingError& error) {
        throw WayBackError(result_.pointCount, named() + "：" + ZoneEastingMessage(error));
    } catch (const GeoidError& error) {
        throw WayBackError(result_.pointCount, error.NamedFor(std::string(name)));
    } catch (const ArithmeticError&) {
        throw WayBackError(result_.pointCount, named() + "无法换算（不在坐标系的有效范围内）");
    }
    // A saved system's chain asks for no hull warnings.
    if (chain_->throughTransformation) {
        if (auto warning = chain_->transformer.HullWarning(std::string(name), out)) {
            result_.warnings.push_back(std::move(*warning));
        }
    }
    if (options_.writeRows) {
        // On a geographic target out.x and out.y are latitude and longitude, written as degrees.
        if (result_.system && result_.system->IsGeographic()) {
            AppendDegreeRow(result_.text, name, out.x, out.y);
        } else {
            AppendRow(result_.text, {name, out.x, out.y, out.h}, options_.format);
        }
    }
    if (options_.keepPoints) {
        result_.points.push_back({std::string(name), result_.pointCount + 1, out.x, out.y, out.h});
    }
}

WayBackResult WayBackRun::Finish() && {
    // Only the built-in branch with at least one point builds the system here, since meridian and
    // zone are known only after points; with none, system stays empty.
    if (plane_ && !result_.meridians.empty()) {
        const Plane& plane = *plane_;
        const ReverseParameters& p = plane.parameters;
        CoordinateSystem system = StandardSystem(plane.datum);
        GaussKrugerProjection projection;
        projection.centralMeridian = result_.meridians.front();
        projection.zonePrefix = plane.firstZone;
        // A file's EPSG code follows the zone family the user chose.
        if (!p.lo) {
            projection.zoneWidth = p.zoneWidth == ZoneWidth::kThree ? 3 : 6;
        }
        system.projection = projection;
        system.toWgs84 = {p.dx, p.dy, p.dz, p.rx, p.ry, p.rz, p.ppm};
        result_.system = system;
    }
    // Finish is rvalue-qualified: it is called on a moved run, whose result is moved out.
    return std::move(result_);
}

}  // namespace wayfrel
