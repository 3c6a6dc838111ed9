#pragma once

#include <QString>
#include <string>

#include "run/conversion_settings.h"

namespace wayfrel {

// wayfrel.ini is the serialisation of the ConversionSettings the main window
// shows: remembered when it closes, restored when it is made.

// "wayfrel.ini" beside the calculator's cd.x (~/.config/Wayfrel/ on Linux).
QString ConversionSettingsPath();

// The INI text SaveConversionSettings writes: sections [window] (with a saved
// system in force, its name and spelling: read back by name, or by the
// spelling when the saved file is gone), [54], [80], [2000], while a
// transformation is in force [transformation] with its whole saved-file text
// (every part, numbers exact), and while seven parameters are in force,
// [seven] with their datum
// and all seven values exactly; every text value quoted so that commas,
// semicolons and non-ASCII text read back unchanged through QSettings.
std::string ConversionSettingsText(const ConversionSettings& settings);

// The stored settings; a missing file, key or unreadable value keeps the
// default of DefaultConversionSettings(). Seven parameters come back whole or
// not at all: a [seven] section with any value missing or unreadable is
// dropped, and never becomes the datum's three-parameter shift. A
// transformation comes back whole or is dropped; a saved system that reads
// neither by name nor by its spelling is dropped: then `dropped` (when given)
// says so in Chinese, else it is left empty.
ConversionSettings LoadConversionSettings(QString* dropped = nullptr);

// The same from the file at `path`: any text reads as settings.
ConversionSettings ReadConversionSettingsFile(const QString& path, QString* dropped = nullptr);

// Writes the settings through the atomic writer, creating the folder when
// missing. False with the reason in `error` (when given) when it could not.
bool SaveConversionSettings(const ConversionSettings& settings, QString* error = nullptr);

}  // namespace wayfrel
