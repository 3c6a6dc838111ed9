#pragma once

#include "fuzz/harnesses.h"

// The harnesses of the readers that use Qt Core (io/) or GDAL (the GIS
// point layers, CSV sheets): built and replayed where io/ is.
namespace wayfrel::fuzz {
namespace text_decoding {
int Check(const uint8_t* data, std::size_t size);
}
namespace settings_file {
int Check(const uint8_t* data, std::size_t size);
}
namespace gpx_reader {
int Check(const uint8_t* data, std::size_t size);
}
namespace gis_points {
int Check(const uint8_t* data, std::size_t size);
}
namespace csv_sheet {
int Check(const uint8_t* data, std::size_t size);
}
namespace parcel_text {
int Check(const uint8_t* data, std::size_t size);
}

inline constexpr Harness kQtHarnesses[] = {
    {"text_decoding", text_decoding::Check}, {"settings_file", settings_file::Check},
    {"gpx_reader", gpx_reader::Check},       {"gis_points", gis_points::Check},
    {"csv_sheet", csv_sheet::Check},         {"parcel_text", parcel_text::Check},
};
}  // namespace wayfrel::fuzz
