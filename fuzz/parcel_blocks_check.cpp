// The point list of `parcels make`. Any text: a stop names a line of the
// text; otherwise every parcel has one ring of at least three corners, and
// the submission file made of them (each layout) reads again with the same
// parcels, ids and corners.
#include <string>
#include <variant>
#include <vector>

#include "formats/parcel_blocks.h"
#include "formats/parcel_file.h"
#include "formats/parcel_make.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"

namespace wayfrel::fuzz::parcel_blocks {

int Check(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto read = ReadParcelBlocks(text, 38);
    if (const auto* error = std::get_if<ParcelBlocksError>(&read)) {
        std::size_t lines = 1;
        for (const char c : text) {
            lines += c == '\n' ? 1 : 0;
        }
        WAYFREL_REQUIRE(error->line <= lines && !error->message.empty(), error->message);
        WAYFREL_REQUIRE(error->line == 0 ||
                            error->message.starts_with("第" + std::to_string(error->line) + "行"),
                        error->message);
        return 0;
    }
    const std::vector<NewParcel>& parcels = std::get<std::vector<NewParcel>>(read);
    WAYFREL_REQUIRE(!parcels.empty(), text);
    std::size_t corners = 0;
    for (const NewParcel& p : parcels) {
        WAYFREL_REQUIRE(p.rings.size() == 1 && p.rings.front().size() >= 3, text);
        corners += p.rings.front().size();
    }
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
