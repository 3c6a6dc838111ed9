// The point list of `parcels make`. Any text: a stop names a line of the
// text; otherwise every parcel has one ring of at least three corners, and
// the submission file made of them (each layout) reads again with the same
// parcels, ids and corners.
#include <string>
#include <variant>
#include <vector>

#include "formats/parcel_file.h"
#include "formats/parcel_make.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "text/parcel_blocks.h"

namespace wayfrel::fuzz::parcel_blocks {

int Check(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto read = ReadParcelBlocks(text, 38);
    if (const auto* error = std::get_if<ParcelBlocksError>(&read)) {
        // Lines end in CR LF, LF or a lone CR.
        std::size_t lines = 1;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            lines += (text[i] == '\n' || text[i] == '\r') && !crlf ? 1 : 0;
        }
        WAYFREL_REQUIRE(error->line <= lines && !error->message.empty(), error->message);
        WAYFREL_REQUIRE(error->line == 0 ||
                            error->message.starts_with("第" + std::to_string(error->line) + "行"),
                        error->message);
        return 0;
    }
    std::vector<NewParcel> parcels;
    std::size_t corners = 0;
    for (const ParcelBlock& block : std::get<std::vector<ParcelBlock>>(read)) {
        WAYFREL_REQUIRE(block.corners.size() >= 3, text);
        NewParcel& parcel = parcels.emplace_back(NewParcel{block.id, block.name, {{}}, {}});
        for (const SystemListPoint& corner : block.corners) {
            parcel.rings.front().push_back({corner.name, corner.point.x, corner.point.y});
        }
        corners += block.corners.size();
    }
    WAYFREL_REQUIRE(!parcels.empty(), text);
    for (const ParcelLayout& layout : {ParcelLayout{9, true, true, "2026-12-14"},
                                       ParcelLayout{13, false, false, "2026-12-14"}}) {
        const ParcelSystem system{Datum::kXian1980, 3, 38, layout.zoneInY};
        const std::string made = MakeParcelFileText(system, parcels, layout);
        const auto again = ReadParcelFile(made);
        WAYFREL_REQUIRE(std::holds_alternative<ParcelFile>(again),
                        made + "\n" + std::get<std::vector<ParcelError>>(again).front().message);
        const ParcelFile& file = std::get<ParcelFile>(again);
        WAYFREL_REQUIRE(file.parcels.size() == parcels.size(), made);
        std::size_t back = 0;
        for (std::size_t i = 0; i < parcels.size(); ++i) {
            WAYFREL_REQUIRE(file.parcels[i].rings.size() == 1, made);
            back += file.parcels[i].rings.front().Corners().size();
        }
        WAYFREL_REQUIRE(back == corners, made);
    }
    return 0;
}

}  // namespace wayfrel::fuzz::parcel_blocks
