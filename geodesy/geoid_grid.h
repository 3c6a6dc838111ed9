#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "arithmetic_error.h"

namespace wayfrel {

// A geoid (height anomaly) grid: ζ at the nodes of a regular latitude/longitude
// grid, so that a normal height H and an ellipsoidal height h at one point are
// related by h = H + ζ. Nodes are the grid's points themselves (a GTX file's
// origin is its south-west node; GDAL's pixel corners are moved to the pixel
// centres when read).
struct GeoidGrid {
    std::string name;              // the file's name, as messages quote it
    double south = 0.0;            // latitude of the southern row, degrees
    double west = 0.0;             // longitude of the western column, degrees (−360 … 360)
    double latitudeStep = 0.0;     // degrees, > 0
    double longitudeStep = 0.0;    // degrees, > 0
    int rows = 0;                  // ≥ 2
    int columns = 0;               // ≥ 2
    std::vector<float> values;     // rows × columns, the southern row first, west to east, m
    std::optional<float> missing;  // the value that marks "no value" (NaN always does)

    double North() const { return south + (rows - 1) * latitudeStep; }
    double East() const { return west + (columns - 1) * longitudeStep; }
    // The columns go round the earth: the last one's eastern neighbour is the first.
    bool FullWorldLongitude() const;
};

// What is wrong with a grid's layout (Chinese, without the file's name), none
// when it can be used: steps positive and finite, at least 2 × 2 nodes,
// latitudes within ±90°, longitudes within one turn, the values' count.
std::optional<std::string> GeoidGridProblem(const GeoidGrid& grid);

// ζ at a latitude and longitude (degrees, on the grid's ellipsoid, WGS-84 for
// EGM96), m; none outside the grid or when a node it needs (one with a
// weight) holds no value. Bilinear between the four nodes around the point,
// as PROJ interpolates a vertical grid: longitudes wrap on a grid that goes
// round the earth, the last row and column are their own neighbours.
// Accuracy: the float32 values themselves (PROJ computes the same weights; the
// sums agree to 10⁻⁹ m).
enum class GeoidLookup { kValue, kOutside, kMissing };
struct GeoidValue {
    GeoidLookup status = GeoidLookup::kOutside;
    double zeta = 0.0;  // m, with kValue
};
GeoidValue GeoidAt(const GeoidGrid& grid, double latitude, double longitude);

// The refusal of a point the grid does not cover (outside, or on a missing
// value), naming the point and the grid.
std::string GeoidRefusal(const GeoidGrid& grid, const std::string& point, double latitude,
                         double longitude, GeoidLookup status);
std::string GeoidRefusal(const std::string& gridName, double south, double north, double west,
                         double east, const std::string& point, double latitude, double longitude,
                         GeoidLookup status);

// A grid that cannot be read or used, or a point it refuses: what() is Chinese
// and names the grid (and the point).
// An ArithmeticError, so that every place a point cannot be converted stops on
// it; those that name the point catch it first to quote its message.
class GeoidError : public ArithmeticError {
  public:
    explicit GeoidError(const std::string& what) : ArithmeticError(what) {}
    // A point refused (GeoidHeight): the message can be said again with the
    // point's name (NamedFor).
    GeoidError(const GeoidGrid& grid, double latitude, double longitude, GeoidLookup status)
        : ArithmeticError(GeoidRefusal(grid, "", latitude, longitude, status)),
          grid_(grid.name),
          status_(status) {}
    // what() with the point named, when it was a point's refusal.
    std::string NamedFor(const std::string& point) const;

  private:
    std::string grid_;
    std::optional<GeoidLookup> status_;
};

// ζ or GeoidError (GeoidRefusal's message).
double GeoidHeight(const GeoidGrid& grid, const std::string& point, double latitude,
                   double longitude);

// Where the layers above find a grid by its spelling ("egm96" or a file's
// path): the commands and the windows install the file readers' loader at
// start (formats/gdal_geoid.h); a loader throws GeoidError. Without one
// LoadGeoid throws GeoidError.
using GeoidLoader = std::shared_ptr<const GeoidGrid> (*)(const std::string& spelling);
void InstallGeoidLoader(GeoidLoader loader);
std::shared_ptr<const GeoidGrid> LoadGeoid(const std::string& spelling);

// A height model a system or a transformation carries: its spelling as the
// user gave it ("egm96" or a path) and, once loaded, the grid. Two are the
// same when their spellings are.
struct GeoidModel {
    std::string spelling;  // empty: none
    mutable std::shared_ptr<const GeoidGrid> grid;

    bool present() const { return !spelling.empty(); }
    // The grid, loaded through LoadGeoid on first use. Throws GeoidError.
    const GeoidGrid& Grid() const;
    bool operator==(const GeoidModel& other) const { return spelling == other.spelling; }
};

}  // namespace wayfrel
