#pragma once

#include <QString>

#include "formats/gis_data.h"

namespace wayfrel {

// One entry of the GIS export dialogs and what it writes.
struct GisChoice {
    const char* filter;
    GisFormat format;
    NameEncoding encoding;
};

// The entries, Shapefile first: Shapefile (UTF-8, then GBK for older CAD and
// GIS programs), DXF, Excel, GeoPackage, GeoJSON, KMZ.
QString GisFilters();
// The entry whose filter text is `chosen` (the first when none is).
const GisChoice& GisChoiceFor(const QString& chosen);

}  // namespace wayfrel
