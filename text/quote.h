#pragma once

#include <string>
#include <string_view>

namespace wayfrel {

// “text” for a message, cut after 80 bytes at a character boundary with "…":
// a runaway line must not flood the message.
std::string Quote(std::string_view text);

}  // namespace wayfrel
