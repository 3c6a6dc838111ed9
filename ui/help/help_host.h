#pragma once

#include <QWidget>

#include "ui/help/help_sections.h"

namespace wayfrel {

class HelpWindow;

// Keeps the one help window; it belongs to no other window.
class HelpHost {
  public:
    // Creates the help window when there is none, shows `section` in it, then
    // shows and raises it.
    static void Show(help::Section section = help::Section::kCalculator);

    // The help window, or nullptr when none exists.
    static HelpWindow* Window();
};

// F1 in `window` (and its children) opens the help at `section`.
void OpenHelpOnF1(QWidget& window, help::Section section);

}  // namespace wayfrel
