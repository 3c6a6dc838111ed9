/*
 * Turns each CASS line into a "name,X,Y" line ending in CRLF, swapping the file's Y,X order and
 * dropping the code and height. Blank lines become empty lines, so the n-th output line is always
 * the n-th input line.
 */
#include "cass_list.h"

#include <vector>

#include "blanks.h"
#include "quote.h"

namespace wayfrel {

std::variant<std::string, CassListError> CassToPointList(std::string_view text) {
    std::string list;
    list.reserve(text.size());
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        ++lineNumber;
        // Lines end at CRLF, at a lone CR or at LF. After the last line, at moves past the end of
        // the text and the loop stops, so a final newline adds no empty line.
        at = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        if (TrimBlanks(line).empty()) {
            list += "\r\n";
            continue;
        }
        std::vector<std::string_view> fields;
        std::size_t start = 0;
        for (std::size_t comma = line.find(','); comma != std::string_view::npos;
             comma = line.find(',', start)) {
            fields.push_back(line.substr(start, comma - start));
            start = comma + 1;
        }
        fields.push_back(line.substr(start));
        // Only commas split, so "P1,,3500000,400000" has four fields and passes, while a comma
        // inside a name adds a field.
        if (fields.size() < 4 || fields.size() > 5) {
            return CassListError{lineNumber, "第" + std::to_string(lineNumber) + "行有" +
                                                 std::to_string(fields.size()) +
                                                 "个字段，CASS坐标文件每行应为“点名,编码,Y,X,H”：" +
                                                 Quote(line)};
        }
        const std::string_view name = TrimBlanks(fields[0]);
        if (name.empty()) {
            return CassListError{lineNumber, "第" + std::to_string(lineNumber) +
                                                 "行没有点名（CASS坐标文件每行应为“点名,编码,Y,X,H”）：" +
                                                 Quote(line)};
        }
        // fields[3] is X and fields[2] is Y: "P1,,3500000.1,400000.2,10" becomes
        // "P1,400000.2,3500000.1".
        list.append(name).append(",").append(TrimBlanks(fields[3])).append(",");
        list.append(TrimBlanks(fields[2])).append("\r\n");
    }
    return list;
}

}  // namespace wayfrel
