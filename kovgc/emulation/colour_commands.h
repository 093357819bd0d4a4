// The "Color" menu's table-wide commands and the loading and saving of the
// colour tables through the settings value "colors".
#pragma once

#include "common/settings_store.h"
#include "kovgc/emulation/colour_tables.h"
#include "kovgc/emulation/screen_model.h"

namespace kov::gc {

// One press of "Make all brighter" / "Make all dimmer" moves every
// component of every foreground colour by this much.
inline constexpr int kColourStep = 10;

// The stored tables, or the defaults when "colors" is missing.
ColourTables loadColourTables(const SettingsStore& settings);
void saveColourTables(const ColourTables& tables, SettingsStore& settings);

// Each applies the new tables to the model (cells showing a changed colour
// take the new one, the window repaints) and writes "colors".
void makeAllBrighter(ScreenModel& model, SettingsStore& settings);
void makeAllDimmer(ScreenModel& model, SettingsStore& settings);
void resetColours(ScreenModel& model, SettingsStore& settings);

}  // namespace kov::gc
