#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wayfrel {

// What a list holds: plane coordinates, or WGS-84 degrees, where a colon
// between two digits joins the parts of one angle ("31:37:30.774") rather
// than separating fields.
enum class ListKind { Plane, Degrees };

// Separator normalisation, in place. Blanks (U+0020 and the ideographic space
// U+3000) are padding next to a separator: a run of them at a line's start or
// end, or next to a comma, tab, ";", ":" or the full-width "，", "、", "；",
// "：", is removed; any other run becomes one comma. Every other separator
// becomes one comma of its own, so two tabs still mean an empty cell. In a
// `ListKind::Degrees` list a ":" between two digits is kept (d:m:s). A
// byte-order mark inside the text is dropped, unless it stands between the
// pieces of a broken UTF-8 sequence (dropping it would join them, and a second
// pass would read another list); line breaks are untouched. The text is UTF-8.
void TH(std::string& text, ListKind kind = ListKind::Plane);

// Appends `text` normalised as TH does.
void AppendNormalised(std::string& out, std::string_view text, ListKind kind = ListKind::Plane);

// The list after the clean-up pass: its lines that hold more than separators,
// joined by CR LF, and their count. CR LF, LF and a lone CR all end a line there; text pasted from
// other systems keeps its lines.
struct CleanedList {
    std::string text;
    std::size_t lineCount = 0;
};
CleanedList CleanUp(std::string_view normalised);

// The 1-based number, in `text`, of the line that the clean-up pass gives as
// its line `cleanedIndex` (0-based). Only a stop needs it, so it is found again
// by a scan rather than kept for every line.
std::size_t InputLineNumber(std::string_view text, std::size_t cleanedIndex,
                            ListKind kind = ListKind::Plane);

// The 1-based number of the first input line whose fields are separated by
// tabs or ";" ("；") and which also holds a comma ("," or "，") with field text
// on both sides: a decimal comma or a mixed row, which cannot be read with
// certainty. 0 when there is none.
std::size_t MixedSeparatorLine(std::string_view text);

// The 0-based index in the cleaned list of input line `inputLine` (1-based):
// the number of kept lines before it.
std::size_t CleanedIndexOf(std::string_view text, std::size_t inputLine,
                           ListKind kind = ListKind::Plane);

// TH and the clean-up pass in one: the same as CleanUp of the normalised text,
// without a normalised copy of the whole list.
CleanedList NormaliseAndCleanUp(std::string_view text, ListKind kind = ListKind::Plane);

// The text before the first comma of the cleaned list's first line: the name of
// the first point. Empty when that line holds no comma.
std::optional<std::string_view> FirstName(std::string_view cleaned);

// Where the name of a cleaned line ends: its first comma, or the comma after
// a quoted name ("P,2": QuotedNameLength). npos when there is none.
std::size_t NameEnd(std::string_view line);

// The name of a cleaned line that ends at `nameEnd`, without the quotes of a
// quoted name.
std::string_view NameOf(std::string_view line, std::size_t nameEnd);

// One point line's fields: the name before the first comma (NameEnd), x the second
// field and y the third, each read whole (views into the line). Fields after
// the third are ignored.
struct PointFields {
    std::string_view name;
    double x = 0.0;
    double y = 0.0;
    std::string_view xText;
    std::string_view yText;
};
enum class FieldReading { Read, NoComma, OneComma, XNotNumber, YNotNumber, NeitherNumber };

// Reads `line` into `fields`. Each coordinate field must be one plain decimal
// number (PlainNumber); with `degrees` it may also
// be written in degrees, minutes and seconds (ReadDegreesField). With one
// comma or none `fields` is left alone; when a field is no number, the name
// and the field texts are set and x, y are left alone. Throws ArithmeticError
// when a number is too large for a double.
FieldReading ReadFields(std::string_view line, PointFields& fields, bool degrees = false);

// Whether `line`, the list's first line that holds a comma, is a heading such
// as "编号,X,Y": two commas and neither coordinate field a number nor holding a digit.
bool IsHeadingLine(std::string_view line, bool degrees);

}  // namespace wayfrel
