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
    pieces_.emplace_back();
    pieces_.back().reserve(kPieceBytes);
    pieces_.back().append(PlaneHeading(format));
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
    std::string* piece = &pieces_.back();
    // A row is far below a piece; start a new one before this row could make
    // the string grow.
    if (piece->size() + name.size() * 2 + 512 > piece->capacity()) {
        pieces_.emplace_back();
        piece = &pieces_.back();
        piece->reserve(std::max(kPieceBytes, name.size() * 2 + 512));
    }
    // The row is written whole or not at all.
    const std::size_t before = piece->size();
    try {
        AppendPlaneRow(*piece, {name, plane.x, plane.y, plane.h}, format_);
    } catch (...) {
        piece->resize(before);
        throw;
    }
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
    return {pieces_.begin(), pieces_.end()};
}

std::size_t PlaneRunWriter::size() const {
    std::size_t total = 0;
    for (const std::string& piece : pieces_) {
        total += piece.size();
    }
    return total;
}

std::string PlaneRunWriter::TakeText() {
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
