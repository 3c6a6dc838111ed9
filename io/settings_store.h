#pragma once

#include <QString>
#include <array>
#include <string>

namespace wayfrel {

// The plane datums that keep a shift of their own, by DatumCode, in the order
// of WindowSettings::shifts.
inline constexpr std::array<const char*, 3> kPlaneDatumCodes = {"54", "80", "2000"};

// dx, dy, dz exactly as typed (metres).
struct ShiftFieldTexts {
    QString dx, dy, dz;
    bool operator==(const ShiftFieldTexts&) const = default;
};

// Where the central meridian of plane output comes from: the Lo box, or per
// point the nearest 3° or 6° zone's meridian.
enum class MeridianChoice { LoBox, Zone3, Zone6 };

// What the main window remembers between runs: the selected coordinate
// system, Lo, H, each plane datum's shift and the menu's meridian choice.
struct WindowSettings {
    std::string datum = "54";  // "54", "80", "2000" or "84" (WGS-84)
    QString lo, h;
    std::array<ShiftFieldTexts, kPlaneDatumCodes.size()> shifts;
    MeridianChoice meridian = MeridianChoice::LoBox;
    bool zonePrefix = false;
    bool operator==(const WindowSettings&) const = default;
};

// The first start: BJ-54 selected, the run's default texts, each datum's
// default shift (-6/-110/-48 for BJ-54 and XA-80, 0/0/0 for CGCS2000).
WindowSettings DefaultWindowSettings();

// Index of `datumCode` in kPlaneDatumCodes, or -1 (WGS-84, unknown).
int PlaneDatumIndex(std::string_view datumCode);

// "wayfrel.ini" beside the calculator's cd.x (~/.config/Wayfrel/ on Linux).
QString WindowSettingsPath();

// The INI text SaveWindowSettings writes: sections [window], [54], [80],
// [2000]; every value quoted so that commas, semicolons and non-ASCII text
// read back unchanged through QSettings.
std::string WindowSettingsText(const WindowSettings& settings);

// The stored settings; a missing file, key or unreadable value keeps the
// default of DefaultWindowSettings().
WindowSettings LoadWindowSettings();

// The same from the file at `path`: any text reads as settings.
WindowSettings ReadWindowSettingsFile(const QString& path);

// Writes the settings through the atomic writer, creating the folder when
// missing. False with the reason in `error` (when given) when it could not.
bool SaveWindowSettings(const WindowSettings& settings, QString* error = nullptr);

}  // namespace wayfrel
