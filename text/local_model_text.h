#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geodesy/height_fit.h"
#include "geodesy/local_model.h"

namespace wayfrel {

// A list of plane-to-plane common points for the local models, one per line:
// name, X, Y, h (the source grid: northing, easting without zone number,
// ellipsoidal height), x, y, H (the local grid and local height), all in m.
// Separators and a heading line as in the common-point list.
struct LocalPointRow {
    std::string name;
    PlanePoint from;
    double ellipsoidal = 0.0;
    PlanePoint to;
    double local = 0.0;
};
struct LocalPointListError {
    std::size_t line = 0;  // 1-based; 0 for the whole text
    std::string message;   // "第N行…"
};
std::variant<std::vector<LocalPointRow>, LocalPointListError> ReadLocalPointList(
    std::string_view text);

// The spelling of a local model, one line per part, as `solve` prints it and
// a saved transformation holds it:
//   four:x0=…,y0=…,rot=…,ppm=…          (m, m, arc-seconds, ppm)
//   height:kind=constant|plane|quadratic,n0=…,e0=…,c=c0/c1/…,hull=n/e;n/e;…
// Numbers are written in the shortest form that reads back to the same double
// (so a model printed and read back is bit for bit the one solved).
std::string LocalModelText(const LocalModel& model);
// Reads the lines LocalModelText writes (in either order, blank lines
// skipped). On failure the reason in Chinese naming the key and value.
std::variant<LocalModel, std::string> ReadLocalModelText(std::string_view text);

// One part's spelling, the text after "four:" or "height:", and back (the
// reason in Chinese when it does not read). A saved transformation holds these.
std::string FourParametersSpelling(const FourParameters& parameters);
std::string HeightFitSpelling(const HeightFit& fit);
std::variant<FourParameters, std::string> ReadFourParametersSpelling(std::string_view text);
std::variant<HeightFit, std::string> ReadHeightFitSpelling(std::string_view text);

// "constant", "plane", "quadratic"; and back (none for another word).
std::string_view HeightFitKindName(HeightFitKind kind);
std::optional<HeightFitKind> HeightFitKindFromName(std::string_view name);

}  // namespace wayfrel
