/*
 * Converts WGS-84 points to plane rows: the constructor prepares one Wgs84ToPlaneConverter and
 * writes the format's heading, each Add converts a point, appends its row into fixed-capacity
 * pieces and records its meridian, and TakeText joins the pieces into one string. RunToPlane
 * drives the writer over a span of points. Conversion errors become PlaneRunError carrying the
 * point's index and a Chinese message.
 */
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
        // Index 0: no point has been added yet.
        throw PlaneRunError(0, "中央子午线没有3°带或6°带带号，无法加带号");
    } catch (const ArithmeticError&) {
        throw PlaneRunError(0, "中央子午线无法换算");
    }
    const std::string_view heading = PlaneHeading(format);
    // The heading is copied into a fresh piece of kPieceBytes, so it must be shorter than 1 MiB.
    StartPiece(kPieceBytes);
    heading.copy(pieces_.back().bytes.get(), heading.size());
    pieces_.back().size = heading.size();
}

void PlaneRunWriter::StartPiece(std::size_t capacity) {
    // make_unique_for_overwrite leaves the bytes uninitialised; size 0 marks none of them as
    // written.
    pieces_.push_back({std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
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
        // Kept points take the step-by-step path, whose figures are Wgs84ToPlane's to the last
        // bit; otherwise the fused converter is used.
        plane = keepPoints_ ? projection_->stepByStep().Convert(latitude, longitude, h)
                            : projection_->Convert(latitude, longitude, h);
    } catch (const ZoneNumberError&) {
        throw PlaneRunError(count_, named() + "所在的带没有3°带或6°带带号，无法加带号");
    } catch (const ArithmeticError&) {
        throw PlaneRunError(count_, named() + "无法换算（离中央子午线太远或坐标无效）");
    }
    // Rows are written straight into the piece; a new one starts before a
    // row could overrun it.
    const std::size_t room = PlaneRowRoom(name.size());
    if (pieces_.empty() || pieces_.back().size + room > pieces_.back().capacity) {
        StartPiece(std::max(kPieceBytes, room));
    }
    // The row counts only once it is written whole.
    Piece& piece = pieces_.back();
    char* const start = piece.bytes.get();
    // WritePlaneRow returns the end of what it wrote; size becomes that end's offset from the
    // piece start.
    piece.size = static_cast<std::size_t>(
        WritePlaneRow(start + piece.size, {name, plane.x, plane.y, plane.h}, format_) - start);
    // The lastMeridian_ test skips the linear search while points stay in one zone; a meridian is
    // added only when unseen, keeping meridians_ in first-use order.
    if (meridians_.empty() || plane.meridian != lastMeridian_) {
        if (std::find(meridians_.begin(), meridians_.end(), plane.meridian) == meridians_.end()) {
            meridians_.push_back(plane.meridian);
        }
        lastMeridian_ = plane.meridian;
    }
    if (keepPoints_) {
        points_.push_back({std::string(name), plane});
    }
    // Counted last, so after any exception above count_ is still the failing point's index.
    ++count_;
}

std::vector<std::string_view> PlaneRunWriter::pieces() const {
    std::vector<std::string_view> views;
    views.reserve(pieces_.size());
    for (const Piece& piece : pieces_) {
        views.emplace_back(piece.bytes.get(), piece.size);
    }
    return views;
}

std::size_t PlaneRunWriter::size() const {
    std::size_t total = 0;
    for (const Piece& piece : pieces_) {
        total += piece.size;
    }
    return total;
}

std::string PlaneRunWriter::TakeText() {
    std::string text;
    text.reserve(size());
    // Each piece is released once copied.
    for (Piece& piece : pieces_) {
        text.append(piece.bytes.get(), piece.size);
        piece.bytes.reset();
    }
    pieces_.clear();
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
