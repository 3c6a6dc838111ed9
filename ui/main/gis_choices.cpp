/*
 * Holds the fixed table of GIS export choices, each a file-dialog filter text with the format and
 * name encoding it writes. GisFilters joins the texts into one dialog filter string, and
 * GisChoiceFor maps the text the user picked back to its entry.
 */
#include "ui/main/gis_choices.h"

#include <QStringList>

namespace wayfrel {
namespace {

constexpr GisChoice kGisChoices[] = {
    {"Shapefile (*.shp)", GisFormat::kShapefile, NameEncoding::kUtf8},
    {"Shapefile，GBK编码，供旧版CAD和GIS程序 (*.shp)", GisFormat::kShapefile, NameEncoding::kGbk},
    {"DXF，供CAD (*.dxf)", GisFormat::kDxf, NameEncoding::kUtf8},
    {"Excel (*.xlsx)", GisFormat::kXlsx, NameEncoding::kUtf8},
    {"GeoPackage (*.gpkg)", GisFormat::kGeoPackage, NameEncoding::kUtf8},
    {"GeoJSON (*.geojson)", GisFormat::kGeoJson, NameEncoding::kUtf8},
    {"KMZ (*.kmz)", GisFormat::kKmz, NameEncoding::kUtf8},
};

}  // namespace

QString GisFilters() {
    QStringList filters;
    for (const GisChoice& choice : kGisChoices) {
        filters << QString::fromUtf8(choice.filter);
    }
    // Qt's file dialogs separate filters with ";;".
    return filters.join(QStringLiteral(";;"));
}

const GisChoice& GisChoiceFor(const QString& chosen) {
    for (const GisChoice& choice : kGisChoices) {
        if (chosen == QString::fromUtf8(choice.filter)) {
            return choice;
        }
    }
    // A text that matches no entry, including an empty one, gives the UTF-8 Shapefile choice.
    return kGisChoices[0];
}

}  // namespace wayfrel
