#pragma once

#include <QString>
#include <array>
#include <optional>

#include "calculator/calculator_core.h"

namespace wayfrel {

using FieldTexts = std::array<QString, calculator::kFieldCount>;

// The remembered-fields file "cd.x" in the user's configuration folder for
// Wayfrel (~/.config/Wayfrel/cd.x on Linux).
QString FieldStorePath();

// The eleven stored field texts, or nothing when the file does not exist (or
// cannot be read): then the fields keep their design defaults.
std::optional<FieldTexts> LoadFieldStore();

// Writes the eleven texts into the file, creating it and its folder when
// missing and keeping every other line of an existing file. The new file
// replaces the old one only once completely written. Returns false when it
// could not be written, with the reason in `error` (when given); the windows go
// on regardless.
bool SaveFieldStore(const FieldTexts& texts, QString* error = nullptr);

}  // namespace wayfrel
