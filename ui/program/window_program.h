#pragma once

namespace wayfrel {

// The window program: the main window wired to the calculator and the help
// window, until the last window goes. Without any display it says so in one
// line and returns 1.
int RunWindow(int argc, char** argv);

}  // namespace wayfrel
