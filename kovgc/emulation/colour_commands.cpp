/*
 * Loads the colour tables from the settings store and saves them there, and implements the
 * table-wide colour commands. Each command replaces the model's tables first and then saves them.
 */
#include "kovgc/emulation/colour_commands.h"

namespace kov::gc {

namespace {

void install(const ColourTables& tables, ScreenModel& model, SettingsStore& settings) {
    model.replaceColourTables(tables);
    saveColourTables(tables, settings);
}

void adjustForeground(int delta, ScreenModel& model, SettingsStore& settings) {
    // Only the foreground table is adjusted; the background table is passed through unchanged.
    ColourTables tables = model.colourTables();
    tables.foreground = adjustedTable(tables.foreground, delta);
    install(tables, model, settings);
}

}  // namespace

ColourTables loadColourTables(const SettingsStore& settings) {
    const std::optional<std::string> value = settings.get(kColorsSetting);
    // A missing value gives the defaults, and a value that is present is parsed over them.
    return value ? parseColorsValue(*value) : ColourTables{};
}

void saveColourTables(const ColourTables& tables, SettingsStore& settings) {
    settings.set(kColorsSetting, formatColorsValue(tables));
}

void makeAllBrighter(ScreenModel& model, SettingsStore& settings) { adjustForeground(kColourStep, model, settings); }

void makeAllDimmer(ScreenModel& model, SettingsStore& settings) { adjustForeground(-kColourStep, model, settings); }

void resetColours(ScreenModel& model, SettingsStore& settings) { install(ColourTables{}, model, settings); }

}  // namespace kov::gc
