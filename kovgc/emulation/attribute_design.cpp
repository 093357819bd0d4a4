/*
 * Edits one half of one colour table for the attribute-design dialog. The constructor fixes the
 * plane and the first table index from the chosen set, and each button maps to firstIndex_ plus
 * the button number. Reads go straight to the model's tables. A spin copies the tables, changes
 * one component, hands the copy back to the model and marks the dialog changed, and close writes
 * to the settings only after such a change. choose only records the button that countLine reports
 * on.
 */
#include "kovgc/emulation/attribute_design.h"

#include <cstdio>

#include "kovgc/emulation/colour_commands.h"

namespace kov::gc {

// Bright sets start at index kDesignColours, so with eight colours, button 3 of BrightBackground
// is background table index 11.
AttributeDesign::AttributeDesign(ScreenModel& model, AttributeSet set)
    : model_(model),
      plane_(set == AttributeSet::Foreground || set == AttributeSet::BrightForeground ? ColourPlane::Foreground
                                                                                      : ColourPlane::Background),
      firstIndex_(set == AttributeSet::BrightForeground || set == AttributeSet::BrightBackground ? kDesignColours
                                                                                                : 0) {}

Rgb AttributeDesign::colour(int button) const {
    // A button outside 0..7 gives 0 rather than reading past the eight colours of this set.
    return validButton(button) ? model_.colourTables()[plane_][tableIndex(button)] : 0;
}

std::string AttributeDesign::componentText(int button, int component) const {
    if (component < 0 || component > 2) return {};
    char text[8];
    // %3d pads to three places, so a component of 7 shows as "  7", and any component of an
    // invalid button shows as "  0".
    std::snprintf(text, sizeof text, "%3d", componentOf(colour(button), component));
    return text;
}

void AttributeDesign::choose(int button) {
    if (validButton(button)) chosen_ = button;
}

std::string AttributeDesign::countLine() const {
    if (!chosen_) return {};
    // The count uses the chosen colour's current value, so after a spin it counts the cells in the
    // new colour.
    const int cells = model_.countCells(plane_, colour(*chosen_));
    const char* planeName = plane_ == ColourPlane::Foreground ? "foreground" : "background";
    char text[96];
    std::snprintf(text, sizeof text, "%d characters have %s attribute of %d", cells, planeName,
                  tableIndex(*chosen_));
    return text;
}

void AttributeDesign::spin(int button, int component, SpinDirection direction) {
    if (!validButton(button) || component < 0 || component > 2) return;
    const int delta = direction == SpinDirection::Up ? kColourStep : -kColourStep;
    // The change is made on a copy so that the model receives it in a single replaceColourTables
    // call.
    ColourTables tables = model_.colourTables();
    Rgb& entry = tables[plane_][tableIndex(button)];
    const Rgb adjusted = adjustComponent(entry, component, delta);
    // For example, red 255 spun up stays 255 after clamping, so nothing is replaced and changed_
    // is not set.
    if (adjusted == entry) return;  // already at the limit
    entry = adjusted;
    model_.replaceColourTables(tables);
    changed_ = true;
}

void AttributeDesign::close(SettingsStore& settings) {
    // Clearing changed_ means a second close with no spin in between writes nothing.
    if (changed_) saveColourTables(model_.colourTables(), settings);
    changed_ = false;
}

}  // namespace kov::gc
