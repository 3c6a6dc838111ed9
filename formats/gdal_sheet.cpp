#include "formats/gdal_sheet.h"

#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace wayfrel {
namespace {

std::string LowerExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace

bool IsSheetFile(const std::string& path) {
    const std::string ext = LowerExtension(path);
    return ext == "xlsx" || ext == "ods" || ext == "csv";
}

std::variant<Sheet, std::string> ReadSheet(const std::string& path,
                                           const std::optional<std::string>& sheet) {
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
    const std::string ext = LowerExtension(path);
    CPLStringList options;
    const char* driver = "CSV";
    if (ext == "csv") {
        options.SetNameValue("HEADERS", "NO");
        options.SetNameValue("AUTODETECT_TYPE", "NO");
        options.SetNameValue("KEEP_SOURCE_COLUMNS", "NO");
    } else {
        driver = ext == "ods" ? "ODS" : "XLSX";
        options.SetNameValue("HEADERS", "DISABLE");
        options.SetNameValue("FIELD_TYPES", "STRING");
    }
    const char* drivers[] = {driver, nullptr};
    std::unique_ptr<GDALDataset> dataset(
        GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options.List()));
    if (!dataset) {
        return "无法读取“" + path + "”：" + CPLGetLastErrorMsg();
    }
    OGRLayer* layer = nullptr;
    if (sheet) {
        layer = dataset->GetLayerByName(sheet->c_str());
        if (layer == nullptr) {
            return "“" + path + "”中没有名为“" + *sheet + "”的工作表";
        }
    } else if (dataset->GetLayerCount() > 0) {
        layer = dataset->GetLayer(0);
    }
    if (layer == nullptr) {
        return "“" + path + "”中没有工作表";
    }
    Sheet out;
    out.name = ext == "csv" ? path.substr(path.rfind('/') + 1) : layer->GetName();
    std::size_t next = 1;
    for (auto& feature : *layer) {
        SheetRow row;
        // Spreadsheets number their features by row; CSV counts lines.
        row.number = ext == "csv" ? next : static_cast<std::size_t>(feature->GetFID());
        next = row.number + 1;
        for (int i = 0; i < feature->GetFieldCount(); ++i) {
            row.cells.emplace_back(feature->IsFieldSetAndNotNull(i) ? feature->GetFieldAsString(i)
                                                                    : "");
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace wayfrel
