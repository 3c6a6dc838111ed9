/*
 * Splits a point list into parcels at blank lines and reads each block with the system point list
 * reader, whose line numbers start at 1 in every block. Blocks records each block's first list
 * line, so reader errors can be renumbered to lines of the whole list by adding an offset; an "@"
 * heading line adds one more. Every corner is range-checked, and its Y is stripped of the zone
 * number. Repeated closing corners are dropped, and the first failing line stops the whole read.
 */
#include "parcel_blocks.h"

#include <cmath>
#include <cstdio>

namespace wayfrel {
namespace {

struct Block {
    std::size_t firstLine = 0;  // 1-based line of the block's first line
    std::string text;
};

// The list cut at blank lines. Lines end as the list reader ends them (CR LF,
// LF or a lone CR), so that its line numbers and the blocks' agree.
std::vector<Block> Blocks(std::string_view list) {
    std::vector<Block> blocks;
    std::size_t line = 0;
    // A UTF-8 byte order mark is skipped, so the first line's text starts at the data.
    std::size_t start = list.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    bool inBlock = false;
    for (bool more = true; more;) {
        std::size_t end = list.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        ++line;
        const std::string_view text = list.substr(start, end - start);
        more = end < list.size();
        start = end + 1;
        // A CR directly followed by LF is one line end, while a lone CR or a lone LF each ends a
        // line. So "a\r\rb" counts three lines with a blank one in the middle.
        if (more && list[end] == '\r' && start < list.size() && list[start] == '\n') {
            ++start;
        }
        // A line of only spaces and tabs closes the current block. Runs of blank lines only
        // separate blocks and never make empty ones.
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

std::variant<std::vector<ParcelBlock>, ParcelBlocksError> ReadParcelBlocks(std::string_view list,
                                                                           int zone) {
    std::vector<ParcelBlock> parcels;
    for (const Block& block : Blocks(list)) {
        ParcelBlock parcel;
        std::string points = block.text;
        std::size_t offset = block.firstLine - 1;
        if (points.starts_with("@")) {
            const std::size_t end = points.find('\n');
            // "@12,东地块" gives id "12" and name "东地块". Without a comma, the whole heading is the id
            // and the name is empty.
            const std::string head = points.substr(1, end - 1);
            const std::size_t comma = head.find(',');
            parcel.id = head.substr(0, comma);
            parcel.name = comma == std::string::npos ? "" : head.substr(comma + 1);
            points.erase(0, end + 1);
            ++offset;
        } else {
            char id[32];
            // The number is the count of parcels already read plus one, so a named block also
            // advances it: a named block followed by an unnamed one gives D2.
            std::snprintf(id, sizeof id, "D%zu", parcels.size() + 1);
            parcel.id = id;
        }
        const auto read = ReadSystemPointList(points, false);
        if (const auto* e = std::get_if<SystemListError>(&read)) {
            return ParcelBlocksError{e->line + offset, Renumbered(*e, offset)};
        }
        std::vector<SystemListPoint> ring;
        for (SystemListPoint p : std::get<std::vector<SystemListPoint>>(read)) {
            double y = p.point.y;
            // What a submission file can hold (its reader's range): a corner
            // outside it would make a file that no reader takes.
            const auto outOfRange = [&](const char* field, double value) {
                char text[64];
                std::snprintf(text, sizeof text, "%.3f", value);
                std::string message = Line(p.line + offset);
                message += ' ';
                message += field;
                message += "：“";
                message += text;
                message += "”超出范围";
                return ParcelBlocksError{p.line + offset, message};
            };
            if (p.name.find_first_not_of(" \t") == std::string::npos) {
                std::string message = Line(p.line + offset);
                message += " 点号：点号为空";
                return ParcelBlocksError{p.line + offset, message};
            }
            // The negated comparisons also refuse NaN.
            if (!(std::abs(p.point.x) < 10000000.0)) {
                return outOfRange("X", p.point.x);
            }
            if (!(y > 0.0)) {
                return outOfRange("Y", y);
            }
            // A Y of 1000000 or more carries the zone in its millions. 38500123.4 gives zone 38,
            // which must equal `zone`, and 500123.4 is kept.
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
            p.point.y = y;
            ring.push_back(std::move(p));
        }
        // The closing corner, however often repeated: a file's reader would
        // take a ring still ending on its first corner as closed there.
        while (ring.size() > 1 && ring.front().point.x == ring.back().point.x &&
               ring.front().point.y == ring.back().point.y) {
            // Pops for as long as the last corner equals the first, so a ring closed twice loses
            // both repeats; the size test always keeps the first corner.
            ring.pop_back();
        }
        // The corners are counted after the closing corners are dropped, so A, B, A leaves two and
        // is refused.
        if (ring.size() < 3) {
            std::string message = Line(block.firstLine);
            message += "起的地块“";
            message += parcel.id;
            message += "”不足3个界址点";
            return ParcelBlocksError{block.firstLine, message};
        }
        parcel.corners = std::move(ring);
        parcels.push_back(std::move(parcel));
    }
    if (parcels.empty()) {
        return ParcelBlocksError{0, "点列表中没有界址点"};
    }
    return parcels;
}

}  // namespace wayfrel
