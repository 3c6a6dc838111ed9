/*
 * Reads a point list split into parcels by blank lines. Each block may open with an "@id,name"
 * line; its other lines go through the system point list reader, whose errors come back with the
 * whole list's line numbers. Eastings carrying a zone number must carry the given zone and lose
 * it, a closing corner that repeats the first is dropped, and each block must keep three corners.
 * The first failing block stops the read.
 */
#include "parcel_blocks.h"

#include <cmath>
#include <cstdio>

#include "text/system_point_list.h"

namespace wayfrel {
namespace {

// The text keeps the block's lines each ended by LF, with any CR removed.
struct Block {
    std::size_t firstLine = 0;  // 1-based line of the block's first line
    std::string text;
};

// The list cut at blank lines.
std::vector<Block> Blocks(std::string_view list) {
    std::vector<Block> blocks;
    // Lines count from 1, and start may reach the list's size so that an empty piece after the
    // last LF is visited; it counts as blank.
    std::size_t line = 0;
    std::size_t start = 0;
    bool inBlock = false;
    while (start <= list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        ++line;
        std::string_view text = list.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        // Lines of only spaces and tabs end a block, and several in a row just keep inBlock false,
        // so blocks never come out empty.
        const bool blank = text.find_first_not_of(" \t") == std::string_view::npos;
        if (blank) {
            inBlock = false;
        } else {
            if (!inBlock) {
                blocks.push_back({line, {}});
                inBlock = true;
            }
            blocks.back().text.append(text).append("\n");
        }
        start = end + 1;
    }
    return blocks;
}

// "第N行"
std::string Line(std::size_t n) {
    std::string text = "第";
    text += std::to_string(n);
    text += "行";
    return text;
}

// The list reader's message about line n of a block, as line n + offset of
// the whole list.
std::string Renumbered(const SystemListError& error, std::size_t offset) {
    const std::string own = Line(error.line);
    std::string whole = Line(error.line + offset);
    if (error.message.starts_with(own)) {
        whole += error.message.substr(own.size());
    } else {
        whole += "：";
        whole += error.message;
    }
    return whole;
}

}  // namespace

std::variant<std::vector<NewParcel>, ParcelBlocksError> ReadParcelBlocks(std::string_view list,
                                                                         int zone) {
    std::vector<NewParcel> parcels;
    for (const Block& block : Blocks(list)) {
        NewParcel parcel;
        std::string points = block.text;
        // The offset turns a line of the points text into a line of the list; a head line adds one
        // because it is erased before reading.
        std::size_t offset = block.firstLine - 1;
        if (points.starts_with("@")) {
            const std::size_t end = points.find('\n');
            const std::string head = points.substr(1, end - 1);
            const std::size_t comma = head.find(',');
            parcel.id = head.substr(0, comma);
            parcel.name = comma == std::string::npos ? "" : head.substr(comma + 1);
            points.erase(0, end + 1);
            ++offset;
        } else {
            // A block without a head gets D1, D2 … by its place among the parcels read so far.
            char id[32];
            std::snprintf(id, sizeof id, "D%zu", parcels.size() + 1);
            parcel.id = id;
        }
        const auto read = ReadSystemPointList(points, false);
        if (const auto* e = std::get_if<SystemListError>(&read)) {
            return ParcelBlocksError{e->line + offset, Renumbered(*e, offset)};
        }
        std::vector<NewParcelCorner> ring;
        for (const SystemListPoint& p : std::get<std::vector<SystemListPoint>>(read)) {
            double y = p.point.y;
            // A Y of 1000000 or more carries its zone in the millions: 38500000.0 with zone 38
            // becomes 500000.0, while any other number in front stops the read with an error at
            // that point's list line.
            if (y >= 1000000.0) {
                const double number = std::floor(y / 1000000.0);
                if (number != zone) {
                    char text[64];
                    std::snprintf(text, sizeof text, "%.3f", y);
                    std::string message = Line(p.line + offset);
                    message += " Y：“";
                    message += text;
                    message += "”的带号与 --system 的带号";
                    message += std::to_string(zone);
                    message += "不符";
                    return ParcelBlocksError{p.line + offset, message};
                }
                y -= zone * 1000000.0;
            }
            ring.push_back({p.name, p.point.x, y});
        }
        // A ring closed by repeating its first corner in both coordinates loses the repeat, so the
        // count below is of distinct corners.
        if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y) {
            ring.pop_back();
        }
        // This error is reported at the block's first line, not at a point.
        if (ring.size() < 3) {
            std::string message = Line(block.firstLine);
            message += "起的地块“";
            message += parcel.id;
            message += "”不足3个界址点";
            return ParcelBlocksError{block.firstLine, message};
        }
        parcel.rings.push_back(std::move(ring));
        parcels.push_back(std::move(parcel));
    }
    if (parcels.empty()) {
        return ParcelBlocksError{0, "点列表中没有界址点"};
    }
    return parcels;
}

}  // namespace wayfrel
