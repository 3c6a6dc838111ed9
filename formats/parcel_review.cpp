/*
 * Computes parcel areas and checks each parcel of a read submission file. Each finding names the
 * line and the parcel. ReviewParcels checks a parcel in order: that it has points, its declared
 * point count, and then, for area parcels only, the corner count and repeated corners of each
 * ring. Next come crossings between all sides, whether each hole lies in the outer ring, and the
 * declared area, via AreasOf and DeclaredAreaAgrees. A failed shape check skips the later
 * geometric checks for that parcel. Turn, OnSegment, Cross and Inside are the plane predicates the
 * sides and rings are tested with.
 */
#include "parcel_review.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "geodesy/arithmetic_error.h"
#include "geodesy/parcel_area.h"

namespace wayfrel {
namespace {

std::vector<PlaneCorner> CornersOf(const ParcelRing& ring) {
    std::vector<PlaneCorner> corners;
    for (const ParcelPoint& p : ring.Corners()) {
        corners.push_back({p.x, p.y});
    }
    return corners;
}

std::string Fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

// Twice the signed area of (a, b, c), relative to a.
double Turn(const PlaneCorner& a, const PlaneCorner& b, const PlaneCorner& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool OnSegment(const PlaneCorner& a, const PlaneCorner& b, const PlaneCorner& p) {
    // This is only a bounding-box test. Callers use it when the point is already known to be
    // collinear with the segment, where it decides whether the point lies between the ends.
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether the closed segments ab and cd share a point.
bool Cross(const PlaneCorner& a, const PlaneCorner& b, const PlaneCorner& c, const PlaneCorner& d) {
    const double d1 = Turn(c, d, a), d2 = Turn(c, d, b), d3 = Turn(a, b, c), d4 = Turn(a, b, d);
    // Each segment's ends lie strictly on opposite sides of the other's line, so the segments
    // cross at an inner point. A zero product never counts here.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return true;
    }
    // The remaining cases are an end lying exactly on the other segment's line and within its
    // extent. Touching, or overlapping along a shared line, therefore also counts as a crossing.
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) ||
           (d3 == 0 && OnSegment(a, b, c)) || (d4 == 0 && OnSegment(a, b, d));
}

bool Inside(const std::vector<PlaneCorner>& ring, const PlaneCorner& p) {
    bool inside = false;
    // Ray casting along y: j trails i, so every side (ring[j], ring[i]) is seen once, including
    // the closing side from the last corner to the first.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const PlaneCorner& a = ring[i];
        const PlaneCorner& b = ring[j];
        // A side counts when it straddles p.x, with ends strictly on either side by the '>' test,
        // and meets the line x = p.x above p.y. An odd number of such sides leaves `inside` true.
        if ((a.x > p.x) != (b.x > p.x) && p.y < (b.y - a.y) * (p.x - a.x) / (b.x - a.x) + a.y) {
            inside = !inside;
        }
    }
    return inside;
}

// A ring side with its ring index and position, kept so that neighbouring sides can be recognised
// and findings can point at a line.
struct Side {
    std::size_t ring;
    std::size_t index;  // the side from corner index to index + 1
    PlaneCorner a, b;
    std::size_t line;  // the line of its first corner
};

}  // namespace

ParcelAreas AreasOf(const Parcel& parcel, const SystemProjection& projection) {
    ParcelAreas areas;
    if (TrimParcelField(parcel.shape()) != "面") {
        return areas;
    }
    for (const ParcelRing& ring : parcel.rings) {
        const std::vector<PlaneCorner> corners = CornersOf(ring);
        // The sign comes from the ring's number, not from its position: ring 1 adds and any other
        // number subtracts.
        const double sign = ring.number == 1 ? 1.0 : -1.0;
        areas.plane += sign * RingPlaneArea(corners);
        areas.ellipsoidal += sign * RingEllipsoidalArea(corners, projection);
    }
    return areas;
}

bool DeclaredAreaAgrees(double declared, const ParcelAreas& areas) {
    const auto near = [declared](double computed) {
        // The tolerance grows with the computed area. For 20000 m² it is 1 + 10 = 11 m², so a
        // declared 20010 m² agrees and 20012 m² does not.
        return std::abs(declared - computed) <= 1.0 + 0.0005 * computed;
    };
    return near(areas.plane) || near(areas.ellipsoidal);
}

std::vector<ParcelFinding> ReviewParcels(const ParcelFile& file,
                                         const SystemProjection& projection) {
    std::vector<ParcelFinding> findings;
    for (const Parcel& parcel : file.parcels) {
        const auto say = [&](std::size_t line, const std::string& what) {
            findings.push_back({line + 1, "第" + std::to_string(line + 1) + "行 地块“" +
                                              std::string(TrimParcelField(parcel.id())) + "”：" +
                                              what});
        };
        if (parcel.rings.empty()) {
            say(parcel.line, "没有界址点");
            continue;
        }
        std::size_t repeats = 0;
        for (const ParcelRing& ring : parcel.rings) {
            repeats += ring.RepeatsFirst() ? 1 : 0;
        }
        const std::size_t count = parcel.PointCount();
        // Both counts are accepted. With a 5-line outer ring and a 4-line hole that both repeat
        // their first point, count is 9 and repeats is 2, so 9 and 7 both pass.
        if (static_cast<std::size_t>(parcel.declaredCount) != count &&
            static_cast<std::size_t>(parcel.declaredCount) != count - repeats) {
            say(parcel.line, "界址点数为" + std::to_string(parcel.declaredCount) + "，而实有" +
                                 std::to_string(count) + "个界址点行");
        }
        if (TrimParcelField(parcel.shape()) != "面") {
            continue;
        }
        std::vector<Side> sides;
        std::vector<std::vector<PlaneCorner>> rings;
        bool shapeOk = true;
        for (std::size_t r = 0; r < parcel.rings.size(); ++r) {
            const ParcelRing& ring = parcel.rings[r];
            const std::vector<ParcelPoint> corners = ring.Corners();
            // Corners() yields the distinct corners, so fewer than three cannot enclose an area.
            // The ring's sides are then not collected.
            if (corners.size() < 3) {
                say(ring.points.front().line,
                    "第" + std::to_string(ring.number) + "圈不足3个不同的界址点，无法闭合");
                shapeOk = false;
                continue;
            }
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const ParcelPoint& p = corners[i];
                const ParcelPoint& q = corners[(i + 1) % corners.size()];
                // The modulo pairs the last corner with the first, so a ring whose end equals its
                // start is reported too.
                if (p.x == q.x && p.y == q.y) {
                    say(q.line, "界址点“" + q.name + "”与前一点“" + p.name + "”重合");
                    shapeOk = false;
                }
                sides.push_back({r, i, {p.x, p.y}, {q.x, q.y}, p.line});
            }
            rings.push_back(CornersOf(ring));
        }
        if (!shapeOk) {
            continue;
        }
        // Coordinates relative to the first corner keep the products exact enough.
        const PlaneCorner origin = sides.front().a;
        for (Side& s : sides) {
            s.a = {s.a.x - origin.x, s.a.y - origin.y};
            s.b = {s.b.x - origin.x, s.b.y - origin.y};
        }
        bool crossed = false;
        for (std::size_t i = 0; i < sides.size() && !crossed; ++i) {
            for (std::size_t j = i + 1; j < sides.size() && !crossed; ++j) {
                const Side& s = sides[i];
                const Side& t = sides[j];
                // Sides of one ring that follow each other always share a corner, which Cross
                // would report. Since j > i, t.index is larger, and the pair (0, n - 1) is the
                // wrap-around neighbour.
                if (s.ring == t.ring) {
                    const std::size_t n = rings[s.ring].size();
                    if (t.index == s.index + 1 || (s.index == 0 && t.index == n - 1)) {
                        continue;  // neighbours share a corner
                    }
                }
                if (Cross(s.a, s.b, t.a, t.b)) {
                    say(t.line,
                        s.ring == t.ring
                            ? "边界自相交（第" + std::to_string(s.line + 1) + "行起的边与第" +
                                  std::to_string(t.line + 1) + "行起的边相交）"
                            : "第" + std::to_string(parcel.rings[s.ring].number) + "圈与第" +
                                  std::to_string(parcel.rings[t.ring].number) + "圈相交");
                    // Only the first crossing is reported. Both loops stop there, and the hole
                    // test below is skipped.
                    crossed = true;
                }
            }
        }
        // Only each hole's first corner is tested against the outer ring. With no crossings, one
        // corner inside means the whole hole is inside.
        for (std::size_t r = 1; r < rings.size() && !crossed; ++r) {
            if (!Inside(rings[0], rings[r][0])) {
                say(parcel.rings[r].points.front().line,
                    "第" + std::to_string(parcel.rings[r].number) + "圈（内环）不在外圈之内");
            }
        }
        if (parcel.declaredArea) {
            try {
                const ParcelAreas areas = AreasOf(parcel, projection);
                // The declared area is in hectares; it is compared in square metres.
                const double declared = *parcel.declaredArea * kSquareMetresPerHectare;
                if (!DeclaredAreaAgrees(declared, areas)) {
                    say(parcel.line,
                        "申报面积" + Fixed(*parcel.declaredArea, 4) + "公顷，计算面积" +
                            Fixed(areas.plane / kSquareMetresPerHectare, 4) + "公顷（平面）、" +
                            Fixed(areas.ellipsoidal / kSquareMetresPerHectare, 4) +
                            "公顷（椭球面），相差超过1平方米加0.05%");
                }
            } catch (const ArithmeticError&) {
                // The ellipsoidal area needs every corner projected back. A corner outside the
                // system's range ends the area check with this finding instead.
                say(parcel.line, "界址点不在坐标系的有效范围内，无法计算面积");
            }
        }
    }
    return findings;
}

}  // namespace wayfrel
