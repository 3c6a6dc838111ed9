#include "run/plane_run.h"

#include <algorithm>

#include "geodesy/arithmetic_error.h"

namespace wayfrel {
namespace {

// Rows go into pieces of this size, so that the text never moves as it grows.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

}  // namespace

PlaneRunWriter::PlaneRunWriter(const Ellipsoid& local, const ReverseParameters& parameters,
                               double defaultHeight, PlaneFormat format)
    : defaultHeight_(defaultHeight), format_(format) {
    try {
        projection_ = std::make_unique<Wgs84ToPlaneConverter>(local, parameters);
    } catch (const ZoneNumberError&) {
        throw PlaneRunError(0, "中央子午线没有3°带或6°带带号，无法加带号");
    } catch (const ArithmeticError&) {
        throw PlaneRunError(0, "中央子午线无法换算");
    }
    const std::string_view heading = PlaneHeading(format);
    pieces_.emplace_back(kPieceBytes, '\0');
    heading.copy(pieces_.back().data(), heading.size());
    used_ = heading.size();
}

PlaneRunWriter::~PlaneRunWriter() = default;

void PlaneRunWriter::Add(std::string_view name, double latitude, double longitude,
                         std::optional<double> height) {
    const auto named = [&] {
        std::string text = "第" + std::to_string(count_ + 1) + "个点“";
        text.append(name);
        text += "”";
        return text;
    };
    PlaneCoordinates plane;
    try {
        const double h = height.value_or(defaultHeight_);
        plane = keepPoints_ ? projection_->stepByStep().Convert(latitude, longitude, h)
                            : projection_->Convert(latitude, longitude, h);
    } catch (const ZoneNumberError&) {
        throw PlaneRunError(count_, named() + "所在的带没有3°带或6°带带号，无法加带号");
    } catch (const ArithmeticError&) {
        throw PlaneRunError(count_, named() + "无法换算（离中央子午线太远或坐标无效）");
    }
    // Rows are written straight into the piece, which is kept at its full
    // size; a new piece starts before a row could overrun it.
    const std::size_t room = PlaneRowRoom(name.size());
    if (used_ + room > pieces_.back().size()) {
        pieces_.back().resize(used_);
        pieces_.emplace_back(std::max(kPieceBytes, room), '\0');
        used_ = 0;
    }
    // The row counts only once it is written whole.
    char* const start = pieces_.back().data();
    used_ = static_cast<std::size_t>(
        WritePlaneRow(start + used_, {name, plane.x, plane.y, plane.h}, format_) - start);
    if (meridians_.empty() || plane.meridian != lastMeridian_) {
        if (std::find(meridians_.begin(), meridians_.end(), plane.meridian) == meridians_.end()) {
            meridians_.push_back(plane.meridian);
        }
        lastMeridian_ = plane.meridian;
    }
    if (keepPoints_) {
        points_.push_back({std::string(name), plane});
    }
    ++count_;
}

std::vector<std::string_view> PlaneRunWriter::pieces() const {
    std::vector<std::string_view> views(pieces_.begin(), pieces_.end());
    views.back() = views.back().substr(0, used_);
    return views;
}

std::size_t PlaneRunWriter::size() const {
    std::size_t total = used_;
    for (std::size_t i = 0; i + 1 < pieces_.size(); ++i) {
        total += pieces_[i].size();
    }
    return total;
}

std::string PlaneRunWriter::TakeText() {
    pieces_.back().resize(used_);
    std::string text;
    if (pieces_.size() == 1) {
        text = std::move(pieces_.front());
        text.shrink_to_fit();
    } else {
        text.reserve(size());
        for (const std::string& piece : pieces_) {
            text.append(piece);
        }
    }
    pieces_.clear();
    pieces_.emplace_back();
    used_ = 0;
    return text;
}

PlaneRunOutput RunToPlane(std::span<const WgsPoint> points, const Ellipsoid& local,
                          const ReverseParameters& parameters, double defaultHeight,
                          PlaneFormat format) {
    PlaneRunWriter writer(local, parameters, defaultHeight, format);
    for (const WgsPoint& point : points) {
        writer.Add(point.name, point.latitude, point.longitude, point.height);
    }
    PlaneRunOutput output;
    output.pointCount = writer.pointCount();
    output.meridians = writer.meridians();
    output.text = writer.TakeText();
    return output;
}

}  // namespace wayfrel
