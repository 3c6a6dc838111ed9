#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wayfrel {

// Checks a packed angle ddd.mmss… as typed (`text`, already read as the number
// `value`): the first two decimals are minutes, the next two seconds, and each
// must be below 60 ("111.6" would be 111°60′); the value must lie within
// [lowest, highest] degrees. The Chinese reason naming `label` and the text,
// such as "Lo 111.6：分须小于60（111.6 表示 111°60′）", or none when it holds.
std::optional<std::string> PackedAngleProblem(std::string_view label, std::string_view text,
                                              double value, double lowest = 0.0,
                                              double highest = 180.0);

}  // namespace wayfrel
