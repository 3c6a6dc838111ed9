#pragma once

namespace wayfrel {

class Form2;

// Keeps the one help window; it belongs to no other window.
class HelpHost {
  public:
    // Creates the help window when there is none, then shows and raises it.
    static void Show();

    // The help window, or nullptr when none exists.
    static Form2* Window();
};

}  // namespace wayfrel
