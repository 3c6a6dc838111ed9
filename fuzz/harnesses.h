/*
 * Declares one Check entry per harness, each taking the raw input bytes and returning an int, and
 * gathers them by name in kHarnesses so any driver can pick a routine's harness by its name. A
 * harness works only through its own namespace's Check, so the drivers need nothing beyond this
 * table to reach every routine's checks.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Each harness checks the properties of one routine for one input and aborts
// when a property breaks. libFuzzer drives them (fuzz_entry.cpp); the replay
// test runs them over the committed corpora (replay_main.cpp).
namespace wayfrel::fuzz {

namespace leading_number {
int Check(const uint8_t* data, std::size_t size);
}
namespace packed_angle {
int Check(const uint8_t* data, std::size_t size);
}
namespace plane_to_wgs84 {
int Check(const uint8_t* data, std::size_t size);
}
namespace generate_gpx {
int Check(const uint8_t* data, std::size_t size);
}
namespace remembered_fields {
int Check(const uint8_t* data, std::size_t size);
}
namespace wgs84_list {
int Check(const uint8_t* data, std::size_t size);
}
namespace common_point_list {
int Check(const uint8_t* data, std::size_t size);
}
namespace cass_reader {
int Check(const uint8_t* data, std::size_t size);
}
namespace command_options {
int Check(const uint8_t* data, std::size_t size);
}
namespace system_spelling {
int Check(const uint8_t* data, std::size_t size);
}
namespace sheet_points {
int Check(const uint8_t* data, std::size_t size);
}
namespace saved_files {
int Check(const uint8_t* data, std::size_t size);
}
namespace geoid_file {
int Check(const uint8_t* data, std::size_t size);
}
namespace parcel_file {
int Check(const uint8_t* data, std::size_t size);
}
namespace parcel_blocks {
int Check(const uint8_t* data, std::size_t size);
}

// One table entry: the name a driver matches against, paired with the Check function to run for
// it.
struct Harness {
    std::string_view name;
    int (*check)(const uint8_t*, std::size_t);
};

// Being inline constexpr, the table is built at compile time and one shared copy serves every file
// that includes the header. A harness declared above but left out here cannot be reached by name.
inline constexpr Harness kHarnesses[] = {
    {"leading_number", leading_number::Check},
    {"packed_angle", packed_angle::Check},
    {"plane_to_wgs84", plane_to_wgs84::Check},
    {"generate_gpx", generate_gpx::Check},
    {"remembered_fields", remembered_fields::Check},
    {"wgs84_list", wgs84_list::Check},
    {"common_point_list", common_point_list::Check},
    {"cass_reader", cass_reader::Check},
    {"command_options", command_options::Check},
    {"system_spelling", system_spelling::Check},
    {"saved_files", saved_files::Check},
    {"sheet_points", sheet_points::Check},
    {"geoid_file", geoid_file::Check},
    {"parcel_file", parcel_file::Check},
    {"parcel_blocks", parcel_blocks::Check},
};

}  // namespace wayfrel::fuzz
