#include "formats/gdal_sheet.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "formats/gdal_file_check.h"
#include "formats/gdal_start.h"

namespace wayfrel {
namespace {

std::string LowerExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// The line (1-based) each non-empty record of CSV `text` starts on: a line
// break inside double quotes continues the record.
std::vector<std::size_t> RecordLines(std::string_view text) {
    std::vector<std::size_t> starts;
    std::size_t line = 1;
    bool quoted = false;
    bool empty = true;  // the record so far holds nothing
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            empty = empty || !quoted;
            ++line;
            continue;
        }
        if (c == '\r') {
            continue;
        }
        if (empty) {
            starts.push_back(line);
            empty = false;
        }
        if (c == '"') {
            quoted = !quoted;
        }
    }
    return starts;
}

}  // namespace

bool IsSheetFile(const std::string& path) {
    const std::string ext = LowerExtension(path);
    return ext == "xlsx" || ext == "ods" || ext == "csv";
}

namespace {

// `path` read as a sheet of type `ext`; `shown` names it in messages and, for
// CSV, is the sheet's name.
std::variant<Sheet, std::string> ReadSheetAs(const std::string& path, const std::string& ext,
                                             const std::string& shown,
                                             const std::optional<std::string>& sheet) {
    StartGdal();
    const QuietGdalErrors quiet;
    CPLErrorReset();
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
    // The XLSX and ODS drivers of GDAL 3.6 pass over the open options above
    // and guess a heading row from the cell types (a row of words above rows
    // of numbers): the heading would become field names and the columns be
    // taken in list order. Their configuration options are honoured: the
    // heading row stays a row, every cell its text, whatever its type. Set
    // for this thread only, while the file is read.
    const CPLConfigOptionSetter headers(ext == "ods" ? "OGR_ODS_HEADERS" : "OGR_XLSX_HEADERS",
                                        "DISABLE", false);
    const CPLConfigOptionSetter types(ext == "ods" ? "OGR_ODS_FIELD_TYPES" : "OGR_XLSX_FIELD_TYPES",
                                      "STRING", false);
    const char* drivers[] = {driver, nullptr};
    std::unique_ptr<GDALDataset> dataset(GDALDataset::Open(
        path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options.List()));
    if (!dataset) {
        if (const auto reason = NotAFileReason(path)) {
            return "无法读取“" + shown + "”：" + *reason;
        }
        const std::string message = CPLGetLastErrorMsg();
        return "无法读取“" + shown + "”：" +
               (message.empty() ? "不是有效的" + ext + "文件" : message);
    }
    OGRLayer* layer = nullptr;
    if (sheet) {
        layer = dataset->GetLayerByName(sheet->c_str());
        if (layer == nullptr) {
            return "“" + shown + "”中没有名为“" + *sheet + "”的工作表";
        }
    } else if (dataset->GetLayerCount() > 0) {
        layer = dataset->GetLayer(0);
    }
    if (layer == nullptr) {
        return "“" + shown + "”中没有工作表";
    }
    Sheet out;
    out.name = ext == "csv" ? shown.substr(shown.rfind('/') + 1) : layer->GetName();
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

}  // namespace

std::variant<Sheet, std::string> ReadSheet(const std::string& path,
                                           const std::optional<std::string>& sheet) {
    return ReadSheetAs(path, LowerExtension(path), path, sheet);
}

std::variant<Sheet, std::string> ReadCsvSheet(const std::string& name, std::string_view text) {
    // A file of GDAL's memory file system, unique to this call (readers may
    // run at once in several threads).
    static std::atomic<unsigned long> next{0};
    const std::string memory = "/vsimem/wayfrel_csv_" + std::to_string(++next) + ".csv";
    VSILFILE* file = VSIFileFromMemBuffer(memory.c_str(),
                                          reinterpret_cast<GByte*>(const_cast<char*>(text.data())),
                                          static_cast<vsi_l_offset>(text.size()), FALSE);
    if (file == nullptr) {
        return "无法读取“" + name + "”";
    }
    VSIFCloseL(file);
    auto read = ReadSheetAs(memory, "csv", name, std::nullopt);
    VSIUnlink(memory.c_str());
    // GDAL passes over empty lines and reads a quoted cell across lines: the
    // rows are renumbered by the line each record starts on, as an editor
    // shows them.
    if (auto* sheet = std::get_if<Sheet>(&read)) {
        const std::vector<std::size_t> starts = RecordLines(text);
        if (starts.size() == sheet->rows.size()) {
            for (std::size_t i = 0; i < starts.size(); ++i) {
                sheet->rows[i].number = starts[i];
            }
        }
    }
    return read;
}

}  // namespace wayfrel
