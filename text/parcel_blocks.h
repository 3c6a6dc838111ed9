#pragma once

// The parcels of a point list for `wayfrel parcels make`: one parcel per block
// of lines, blocks separated by a blank line, an optional first line
// "@编号,名称" naming the parcel (else D1, D2, … in order).

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/system_point_list.h"

namespace wayfrel {

struct ParcelBlock {
    std::string id;    // 地块编号
    std::string name;  // 地块名称
    // The outer ring's corners without a repeated closing one; Y without the
    // zone number.
    std::vector<SystemListPoint> corners;
};

struct ParcelBlocksError {
    std::size_t line = 0;  // 1-based line of the list
    std::string message;   // Chinese, "第N行…"
};

// Each block's corners (name,X,Y[,H] or CASS, as every point list), a
// repeated closing corner dropped. Y may carry the
// zone number, which must then be `zone`; it is taken off. A block with
// fewer than three corners, a line that does not read, or a list without a
// corner stops the whole list, naming the line.
std::variant<std::vector<ParcelBlock>, ParcelBlocksError> ReadParcelBlocks(std::string_view list,
                                                                           int zone);

}  // namespace wayfrel
