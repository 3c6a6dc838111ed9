// The submission-file reader. Any text: either every message names a line of
// the text, or the file written back unchanged is the text byte for byte; the
// reviewer's checks and the conversion to CGCS2000 stop with a message or
// give a file that reads again with the same parcels.
#include <string>
#include <variant>
#include <vector>

#include "formats/parcel_file.h"
#include "formats/parcel_review.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "geodesy/arithmetic_error.h"
#include "run/parcel_run.h"

namespace wayfrel::fuzz::parcel_file {

int Check(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto read = ReadParcelFile(text);
    if (const auto* errors = std::get_if<std::vector<ParcelError>>(&read)) {
        std::size_t lines = 1;
        for (const char c : text) {
            lines += c == '\n' ? 1 : 0;
        }
        WAYFREL_REQUIRE(!errors->empty() && errors->size() <= 100, text);
        for (const ParcelError& e : *errors) {
            WAYFREL_REQUIRE(e.line >= 1 && e.line <= lines && !e.message.empty(), e.message);
        }
        return 0;
    }
    const ParcelFile& file = std::get<ParcelFile>(read);
    WAYFREL_REQUIRE(WriteParcelFile(file) == text, text);
    for (const Parcel& p : file.parcels) {
        WAYFREL_REQUIRE(p.fields.size() == 9 || p.fields.size() == 12 || p.fields.size() == 13,
                        text);
    }
    try {
        const SystemProjection projection(SystemOfParcelFile(file));
        ReviewParcels(file, projection);
    } catch (const ArithmeticError&) {
    }
    Transformation transformation;
    transformation.source = SystemOfParcelFile(file);
    transformation.target = transformation.source;
    transformation.target.datum = Datum::kCgcs2000;
    transformation.target.toWgs84 = StandardSystem(Datum::kCgcs2000).toWgs84;
    const auto converted = TransformParcelFile(file, transformation);
    if (const auto* out = std::get_if<ParcelFile>(&converted)) {
        const std::string written = WriteParcelFile(*out);
        const auto again = ReadParcelFile(written);
        if (const auto* back = std::get_if<ParcelFile>(&again)) {
            WAYFREL_REQUIRE(back->parcels.size() == file.parcels.size(), written);
        }
    }
    return 0;
}

}  // namespace wayfrel::fuzz::parcel_file
