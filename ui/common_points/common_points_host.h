#pragma once

namespace wayfrel {

class CommonPointsWindow;

// Keeps the one "多点求转换参数" window: created on first use, hidden (with its
// table kept) by its close box, shown again as it was.
class CommonPointsHost {
  public:
    // Creates the window when there is none, then shows and raises it.
    static CommonPointsWindow* Show();

    // The window, or nullptr when none was created.
    static CommonPointsWindow* Window();
};

}  // namespace wayfrel
