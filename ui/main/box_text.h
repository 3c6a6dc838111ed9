#pragma once

#include <string>

class QPlainTextEdit;

namespace wayfrel {

// The text of a plain-text box with its line breaks as CR LF, exactly as the
// box holds it otherwise (no-break spaces and all), in UTF-8.
std::string BoxTextCrLf(const QPlainTextEdit& box);

}  // namespace wayfrel
