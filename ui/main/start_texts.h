#pragma once

#include <string_view>

namespace wayfrel {

// The point list that the main window shows when it opens: fifteen lines of
// number, TAB, x, TAB, y, each ended by CR LF.
std::string_view SampleListText();

// The short guide that the output box shows when the window opens, lines ended
// by CR LF.
std::string_view StartHelpText();

}  // namespace wayfrel
