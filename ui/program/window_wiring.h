#pragma once

namespace wayfrel {

class MainWindow;

// Connects the main window to the rest of the program: "计算程序" shows the one
// calculator, commonPointsRequested the one "多点求转换参数" window, and what
// either solves reaches the main window through applyShift; "结    束" stores the calculator's
// fields and ends the program at once; the program ends (storing them too) when no window is left
// visible.
void WireWindows(MainWindow& form);

}  // namespace wayfrel
