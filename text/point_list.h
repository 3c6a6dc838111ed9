#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wayfrel {

// Separator normalisation, in place: blanks (a run of n becomes ⌈n/3⌉ commas),
// tabs, ";", ":" and the full-width "，", "、", "；", "：" become ",". Commas already
// there stay, so separators are never merged. Line breaks are untouched. The text
// is UTF-8.
void TH(std::string& text);

// Appends `text` normalised as TH does.
void AppendNormalised(std::string& out, std::string_view text);

// The list after the clean-up pass: its non-empty lines joined by CR LF, and
// their count. CR LF, LF and a lone CR all end a line there; text pasted from
// other systems keeps its lines.
struct CleanedList {
    std::string text;
    std::size_t lineCount = 0;
};
CleanedList CleanUp(std::string_view normalised);

// The 1-based number, in `text`, of the line that the clean-up pass gives as
// its line `cleanedIndex` (0-based). Only a stop needs it, so it is found again
// by a scan rather than kept for every line.
std::size_t InputLineNumber(std::string_view text, std::size_t cleanedIndex);

// TH and the clean-up pass in one: the same as CleanUp of the normalised text,
// without a normalised copy of the whole list.
CleanedList NormaliseAndCleanUp(std::string_view text);

// The text before the first comma of the cleaned list's first line: the name of
// the first point. Empty when that line holds no comma.
std::optional<std::string_view> FirstName(std::string_view cleaned);

// One point line's fields: the name before the first comma, x the number that
// starts the second field and y the number that starts the third. Fields after
// the third are ignored.
struct PointFields {
    std::string_view name;
    double x = 0.0;
    double y = 0.0;
};
enum class FieldReading { Read, NoComma, OneComma };

// Reads `line` into `fields` (written only when the result is Read). Throws
// ArithmeticError when a number is too large for a double.
FieldReading ReadFields(std::string_view line, PointFields& fields);

}  // namespace wayfrel
