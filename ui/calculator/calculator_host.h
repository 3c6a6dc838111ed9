#pragma once

namespace wayfrel {

class CalculatorWindow;

// Keeps the one calculator window. It belongs to no other window: it lives
// until its close box destroys it (or the program ends).
class CalculatorHost {
  public:
    // Creates the window (filling its fields from the store) when there is
    // none; otherwise shows the existing one with its fields as they are.
    static void Show();

    // Stores the input fields when a calculator window exists, hidden or
    // not; run when the program ends so that typed values are kept.
    static void StoreIfOpen();

    // The calculator window, or nullptr when none exists.
    static CalculatorWindow* Window();

    // True when a calculator window exists and is shown.
    static bool IsVisible();
};

}  // namespace wayfrel
