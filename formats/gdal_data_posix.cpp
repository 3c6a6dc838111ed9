// On Linux the packages put GDAL's and PROJ's data where both look first.
#include "formats/gdal_data.h"

namespace wayfrel {

void PointGdalAtItsData() {}

}  // namespace wayfrel
