#pragma once

namespace wayfrel {

class HelpWindow;

// Keeps the one help window; it belongs to no other window.
class HelpHost {
  public:
    // Creates the help window when there is none, then shows and raises it.
    static void Show();

    // The help window, or nullptr when none exists.
    static HelpWindow* Window();
};

}  // namespace wayfrel
