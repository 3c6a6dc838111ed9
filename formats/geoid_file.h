#pragma once

#include <string>
#include <string_view>

#include "geodesy/geoid_grid.h"

namespace wayfrel {

// The two geoid grid layouts read without GDAL, from a whole file's bytes.
// Each is checked as it is read: the header's signature, the bounds and
// steps (GeoidGridProblem), and the file's length against the rows and
// columns. Throw GeoidError naming `name` and what is wrong.
//
// GTX (NOAA): a 40-byte big-endian header — south, west, latitude step,
// longitude step (float64, degrees), rows, columns (int32) — then the rows
// as big-endian float32, the southern row first; −88.8888 marks no value.
// A western longitude of 180° or more is taken 360° west, as PROJ does.
GeoidGrid ReadGtxGrid(const std::string& name, std::string_view bytes);

// GGF (Trimble grid file): a 146-byte little-endian header — version
// (uint16: 0, or 1 with a 16-byte min/max footer), "TNL GRID FILE\0", a
// 32-byte name, the latitude minimum and maximum, the longitude minimum and
// maximum, the latitude and longitude intervals (float64, degrees), rows and
// columns (uint32), north and south pole values, the missing value, a scale
// (float64), an interpolation window (uint16) and 8 flag bytes (reversed
// axes, units, interpolation, value format, latitude and longitude order) —
// then the rows as little-endian float32. Rows follow the latitude order
// flag (ascending: the southern row first; descending: the northern), values
// the longitude order flag. Only float32 values in metres, centimetres or
// millimetres are read; the scale must be 0 or 1.
GeoidGrid ReadGgfGrid(const std::string& name, std::string_view bytes);

// A grid of at most this many nodes is read (a 1′ grid of China is some
// 13 million; the whole earth at 2.5′ 37 million).
inline constexpr double kMostGeoidNodes = 50e6;

}  // namespace wayfrel
