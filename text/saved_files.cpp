/*
 * Reads and writes the saved system and transformation files. ReadSections splits the text into
 * sections of trimmed key/value views that point into the caller's text, and it refuses malformed
 * lines and duplicate sections or keys. The readers refuse unknown sections, look up keys through
 * FindEntry, which marks each entry it finds as used, and convert the values. They finish with
 * RefuseUnknown, which rejects any entry no lookup touched, so RefuseUnknown must come after the
 * last lookup.
 */
#include "saved_files.h"

#include <charconv>
#include <optional>
#include <vector>

#include "local_model_text.h"
#include "number_field.h"
#include "quote.h"
#include "system_spelling.h"

namespace wayfrel {
namespace {

// One key=value line. key and value are views into the text given to ReadSections, so they live
// only as long as that text. FindEntry sets used, and RefuseUnknown reads it.
struct Entry {
    std::string_view key;
    std::string_view value;
    std::size_t line;
    bool used = false;
};

// A [name] header and the entries under it. line is the header's line, where errors about the
// whole section, such as a missing key, are reported.
struct Section {
    std::string_view name;
    std::size_t line;
    std::vector<Entry> entries;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::string LineText(std::size_t line) {
    return "第" + std::to_string(line) + "行";
}

std::vector<Section> ReadSections(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::vector<Section> sections;
    // Counts every physical line, blank and comment lines included, so the reported numbers match
    // the file as an editor shows it.
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A line is a comment only when '#' or ';' is its first non-blank character. A '#' later
        // in a line stays part of the value.
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                throw SavedFileError(number, LineText(number) + "的节名缺少“]”");
            }
            const std::string_view name = Trim(line.substr(1, line.size() - 2));
            for (const Section& s : sections) {
                if (s.name == name) {
                    throw SavedFileError(number, LineText(number) + "：节" + Quote(name) + "重复");
                }
            }
            sections.push_back({name, number, {}});
            continue;
        }
        // The first '=' splits the line, so values may hold '='. For example, "from=bj54:zone3=38"
        // gives the key "from" and the value "bj54:zone3=38".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw SavedFileError(number, LineText(number) + Quote(line) + "不是“键=值”");
        }
        if (sections.empty()) {
            throw SavedFileError(number, LineText(number) + "在任何节之前");
        }
        const std::string_view key = Trim(line.substr(0, equals));
        // Duplicates are looked for in the current section only, so the same key under two
        // sections is allowed.
        for (const Entry& e : sections.back().entries) {
            if (e.key == key) {
                throw SavedFileError(number, LineText(number) + "：键" + Quote(key) + "重复");
            }
        }
        sections.back().entries.push_back({key, Trim(line.substr(equals + 1)), number});
    }
    return sections;
}

Section* Find(std::vector<Section>& sections, std::string_view name) {
    for (Section& s : sections) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

// Marks the entry used even when the caller treats the key as optional, so any key that is looked
// up counts as known to RefuseUnknown.
Entry* FindEntry(Section& section, std::string_view key) {
    for (Entry& e : section.entries) {
        if (e.key == key) {
            e.used = true;
            return &e;
        }
    }
    return nullptr;
}

Entry& Required(Section& section, std::string_view key) {
    Entry* e = FindEntry(section, key);
    if (e == nullptr) {
        throw SavedFileError(section.line,
                             "节“[" + std::string(section.name) + "]”缺少键" + Quote(key));
    }
    return *e;
}

// Throws for the first entry, in file order, that no FindEntry call marked. Callers run it after
// all their lookups.
void RefuseUnknown(const std::vector<Section>& sections) {
    for (const Section& s : sections) {
        for (const Entry& e : s.entries) {
            if (!e.used) {
                throw SavedFileError(e.line, LineText(e.line) + "：未知的键" + Quote(e.key));
            }
        }
    }
}

// Called before any lookup, so a file of the wrong kind is refused at its first unknown section
// header rather than for a missing section.
void RefuseOtherSections(const std::vector<Section>& sections,
                         std::initializer_list<std::string_view> known) {
    for (const Section& s : sections) {
        bool ok = false;
        for (std::string_view k : known) {
            ok = ok || s.name == k;
        }
        if (!ok) {
            throw SavedFileError(s.line, LineText(s.line) + "：未知的节" + Quote(s.name));
        }
    }
}

CoordinateSystem SystemOf(const Entry& e) {
    try {
        return ParseSystemSpelling(e.value);
    } catch (const SystemSpellingError& error) {
        throw SavedFileError(e.line, LineText(e.line) + "：" + error.what());
    }
}

std::string NameOf(const Entry& e) {
    if (!IsUsableName(e.value)) {
        throw SavedFileError(e.line, LineText(e.line) + "：名称" + Quote(e.value) + "不可用");
    }
    return std::string(e.value);
}

// std::to_chars in fixed format with no precision writes the shortest digits that read back to the
// same double, with no exponent. For example, -6.3 gives "-6.3".
std::string Number(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    return std::string(text, end);
}

}  // namespace

// Lengths are counted in bytes. Bytes of 0x80 and above pass, so UTF-8 names are accepted. "../x"
// fails on its leading '.'.
bool IsUsableName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.' || name.front() == ' ' ||
        name.back() == ' ') {
        return false;
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') {
            return false;
        }
    }
    return true;
}

// Model 3 writes only the translations. Model 7 adds the rotations and ppm, in the order the
// reader's key table expects, and ends with conv=cf.
std::string ShiftSpelling(const SevenParameters& p) {
    std::string text = "model=" + std::string(p.IsThreeParameter() ? "3" : "7") +
                       ",dx=" + Number(p.dx) + ",dy=" + Number(p.dy) + ",dz=" + Number(p.dz);
    if (!p.IsThreeParameter()) {
        text += ",rx=" + Number(p.rx) + ",ry=" + Number(p.ry) + ",rz=" + Number(p.rz) +
                ",ppm=" + Number(p.ppm) + ",conv=cf";
    }
    return text;
}

std::string SystemFileText(const SavedSystem& saved) {
    return "# Wayfrel coordinate system\n[system]\nname=" + saved.name +
           "\ndefinition=" + PrintSystemSpelling(saved.system) + "\n";
}

std::string TransformationFileText(const Transformation& t) {
    std::string text = "# Wayfrel transformation\n[transformation]\nname=" + t.name +
                       "\nfrom=" + PrintSystemSpelling(t.source) +
                       "\nto=" + PrintSystemSpelling(t.target) + "\n";
    if (t.direct) {
        // The [shift] section is ShiftSpelling with its items on lines of their own.
        text += "\n[shift]\n";
        // Each ',' becomes a line end, which gives one key=value line per item. The numbers that
        // Number writes contain no comma.
        for (const char c : ShiftSpelling(*t.direct)) {
            text += c == ',' ? '\n' : c;
        }
        text += "\n";
    }
    if (t.HasLocalModel()) {
        text += "\n[local]\n";
        if (t.local.plane) {
            text += "four=" + FourParametersSpelling(*t.local.plane) + "\n";
        }
        if (t.local.height) {
            text += "height=" + HeightFitSpelling(*t.local.height) + "\n";
        }
        if (t.local.geoid.present()) {
            text += "geoid=" + t.local.geoid.spelling + "\n";
        }
    }
    return text;
}

SavedSystem ReadSystemFile(std::string_view text) {
    std::vector<Section> sections = ReadSections(text);
    RefuseOtherSections(sections, {"system"});
    Section* s = Find(sections, "system");
    if (s == nullptr) {
        throw SavedFileError(0, "不是坐标系文件：缺少节“[system]”");
    }
    SavedSystem saved;
    saved.name = NameOf(Required(*s, "name"));
    saved.system = SystemOf(Required(*s, "definition"));
    saved.system.name = saved.name;
    RefuseUnknown(sections);
    return saved;
}

Transformation ReadTransformationFile(std::string_view text) {
    std::vector<Section> sections = ReadSections(text);
    RefuseOtherSections(sections, {"transformation", "shift", "local"});
    Section* t = Find(sections, "transformation");
    if (t == nullptr) {
        throw SavedFileError(0, "不是转换文件：缺少节“[transformation]”");
    }
    Transformation out;
    out.name = NameOf(Required(*t, "name"));
    out.source = SystemOf(Required(*t, "from"));
    out.target = SystemOf(Required(*t, "to"));
    if (Section* s = Find(sections, "shift")) {
        const Entry& model = Required(*s, "model");
        // Accepts exactly "3" or "7" after trimming, so "7.0" or "07" is refused.
        if (model.value != "3" && model.value != "7") {
            throw SavedFileError(model.line, LineText(model.line) + "：model 应为 3 或 7，而不是" +
                                                 Quote(model.value));
        }
        const bool seven = model.value == "7";
        SevenParameters p;
        // For model 3, the rotations and ppm are skipped without being looked up. An rx= in a
        // model-3 file therefore stays unused, and RefuseUnknown refuses it.
        const struct {
            std::string_view key;
            double* field;
            FieldRange range;
            bool sevenOnly;
        } keys[] = {
            {"dx", &p.dx, kTranslationRange, false},  {"dy", &p.dy, kTranslationRange, false},
            {"dz", &p.dz, kTranslationRange, false},  {"rx", &p.rx, kRotationRange, true},
            {"ry", &p.ry, kRotationRange, true},      {"rz", &p.rz, kRotationRange, true},
            {"ppm", &p.ppm, kScaleChangeRange, true},
        };
        for (const auto& k : keys) {
            if (k.sevenOnly && !seven) {
                continue;
            }
            const Entry& e = Required(*s, k.key);
            const std::optional<double> v = ReadNumberField(e.value);
            if (!v || !InRange(*v, k.range)) {
                throw SavedFileError(e.line, LineText(e.line) + "：" + std::string(k.key) + "的值" +
                                                 Quote(e.value) + "不是范围内的数字");
            }
            *k.field = *v;
        }
        // The rotations' sense; a file written before it was stated is coordinate frame.
        if (Entry* conv = FindEntry(*s, "conv"); conv != nullptr) {
            // Position-vector rotations are negated into the coordinate-frame sense. For example,
            // rx=3.1 under pv is stored as -3.1, while the translations and ppm are left
            // unchanged.
            if (conv->value == "pv") {
                p.rx = -p.rx;
                p.ry = -p.ry;
                p.rz = -p.rz;
            } else if (conv->value != "cf") {
                throw SavedFileError(conv->line,
                                     LineText(conv->line) +
                                         "：conv 应为 cf（坐标框架）或 pv（位置向量），而不是" +
                                         Quote(conv->value));
            }
        }
        out.direct = p;
    }
    // Each local item is optional. Its reader returns either the value or a reason string, and a
    // reason is rethrown under the entry's line.
    if (Section* s = Find(sections, "local")) {
        if (Entry* e = FindEntry(*s, "four")) {
            auto read = ReadFourParametersSpelling(e->value);
            if (const auto* reason = std::get_if<std::string>(&read)) {
                throw SavedFileError(e->line, LineText(e->line) + "：" + *reason);
            }
            out.local.plane = std::get<FourParameters>(read);
        }
        if (Entry* e = FindEntry(*s, "height")) {
            auto read = ReadHeightFitSpelling(e->value);
            if (const auto* reason = std::get_if<std::string>(&read)) {
                throw SavedFileError(e->line, LineText(e->line) + "：" + *reason);
            }
            out.local.height = std::get<HeightFit>(read);
        }
        if (Entry* e = FindEntry(*s, "geoid")) {
            if (e->value.empty()) {
                throw SavedFileError(e->line, LineText(e->line) + "：geoid 的值为空");
            }
            out.local.geoid.spelling = e->value;
        }
        // A [local] header with none of its items, such as an empty section, is refused at the
        // header's line.
        if (!out.HasLocalModel()) {
            throw SavedFileError(s->line, "节“[local]”应有 four=、height= 或 geoid=");
        }
        // The local model works on plane coordinates after the target's projection, so a
        // geographic to= is refused.
        if (out.target.IsGeographic()) {
            throw SavedFileError(s->line, "节“[local]”需要平面的目标坐标系（to=）");
        }
    }
    RefuseUnknown(sections);
    return out;
}

}  // namespace wayfrel
