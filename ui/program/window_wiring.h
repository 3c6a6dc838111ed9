#pragma once

namespace wayfrel {

class MainWindow;

// Connects the main window to the rest of the program: "计算程序" shows the one
// calculator; "结    束" stores the calculator's fields and ends the program at
// once; the program ends (storing them too) when no window is left visible.
void WireWindows(MainWindow& form);

}  // namespace wayfrel
