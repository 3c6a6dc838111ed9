#pragma once

#include <array>
#include <string_view>

namespace wayfrel::help {

// The parts of the help: one for each window (F1 there opens it) and the
// topics several windows share.
enum class Section {
    kMainWindow,  // 主窗口: the list box, the datum, Lo, H, dx/dy/dz, the buttons
    kMenus,       // 菜单: 文件 and 工具, the meridian and zone-number choices
    kGpxBack,     // 打开GPX文件: from GPS points back to plane coordinates
    kSevenParameters,
    kCommonPoints,  // 多点求转换参数
    kTransform,     // 坐标转换: any system to any other
    kSystemEditor,  // 坐标系编辑器: one system's fields
    kPreview,       // 点位预览
    kCalculator,    // the calculator's own text, as it always was
    kMessages,      // what the messages mean
};

inline constexpr std::size_t kSectionCount = 10;

struct SectionText {
    Section section;
    std::string_view title;  // the entry in the list of sections
    std::string_view html;   // rich text; empty for the calculator (plain text)
};

// The sections in the order the help lists them.
const std::array<SectionText, kSectionCount>& Sections();

}  // namespace wayfrel::help
