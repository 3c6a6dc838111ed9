// The saved-system and saved-transformation files and the point list of a
// system on any bytes: read or refused with a named error (SavedFileError,
// a line number within the text; SystemListError), nothing else. What reads
// writes back to a text that reads to the same text.
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "text/saved_files.h"
#include "text/system_point_list.h"

namespace wayfrel::fuzz::saved_files {

int Check(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Lines as the point lists count them: LF, CR LF, or a CR alone.
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        lines += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
                     ? 1
                     : 0;
    }
    try {
        const SavedSystem saved = ReadSystemFile(text);
        const std::string again = SystemFileText(saved);
        WAYFREL_REQUIRE(SystemFileText(ReadSystemFile(again)) == again, again);
    } catch (const SavedFileError& e) {
        WAYFREL_REQUIRE(e.line() <= lines, std::string(e.what()));
    }
    try {
        const Transformation t = ReadTransformationFile(text);
        const std::string again = TransformationFileText(t);
        WAYFREL_REQUIRE(TransformationFileText(ReadTransformationFile(again)) == again, again);
    } catch (const SavedFileError& e) {
        WAYFREL_REQUIRE(e.line() <= lines, std::string(e.what()));
    }
    for (bool geographic : {false, true}) {
        const auto list = ReadSystemPointList(text, geographic);
        if (const auto* error = std::get_if<SystemListError>(&list)) {
            WAYFREL_REQUIRE(!error->message.empty() && error->line <= lines, error->message);
        }
    }
    return 0;
}

}  // namespace wayfrel::fuzz::saved_files
