/*
 * Turns a GenerateGpxStop into the Chinese message shown for it, chosen by its cause. Causes tied
 * to one line are prefixed 第N行 from the caller's line number, and most of them quote the line's
 * text.
 */
#include <string>
#include <string_view>

#include "run/generate_gpx.h"
#include "text/quote.h"

namespace wayfrel {
namespace {

std::string LineName(std::size_t lineNumber) {
    return "第" + std::to_string(lineNumber) + "行";
}

}  // namespace

std::string StopMessage(const GenerateGpxStop& stop, std::size_t lineNumber) {
    switch (stop.cause) {
        case StopCause::NoComma:
            return "点列表中没有分隔符（逗号、空格、制表符等），无法读取任何点。"
                   "每行应为：编号,X,Y";
        case StopCause::NoSeparator:
            return LineName(lineNumber) + "没有分隔符，无法读取编号和坐标：" + Quote(stop.lineText);
        case StopCause::OneComma:
            return LineName(lineNumber) + "只有一个分隔符，缺少第二个坐标（每行应为：编号,X,Y）：" +
                   Quote(stop.lineText);
        case StopCause::ParameterNotNumber:
            // A non-empty detail stands alone and replaces the generic 不是数字 wording.
            if (!stop.detail.empty()) {
                return stop.detail;  // a number, but not one the parameter can be
            }
            return "参数" + stop.parameter + "不是数字：" + Quote(stop.lineText);
        case StopCause::OutOfRange:
            return LineName(lineNumber) +
                   "的坐标超出范围（纬度应在-90～90之间，经度应在-180～540之间）：" +
                   Quote(stop.lineText);
        case StopCause::EmptyList:
            return "点列表为空";
        case StopCause::NoPoints:
            return "点列表中除标题行外没有点";
        // For these two causes, detail already holds the whole explanation that follows the line
        // name.
        case StopCause::NotNumber:
        case StopCause::Implausible:
            return LineName(lineNumber) + stop.detail;
        case StopCause::NotConvertible:
            return LineName(lineNumber) + "无法转换（数值溢出或计算失败）：" + Quote(stop.lineText);
    }
    // The switch names all ten StopCause values, so only a value outside them reaches this line
    // and gets an empty message.
    return {};
}

}  // namespace wayfrel
