// The logic of the "Screen Attribute Design" dialog: eight colours of one
// table, each with red, green and blue spin controls. The window program
// draws the dialog and feeds it the user's choices and clicks.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "common/settings_store.h"
#include "kovgc/emulation/colour_tables.h"
#include "kovgc/emulation/screen_model.h"

namespace kov::gc {

inline constexpr const char* kAttributeDesignTitle = "Screen Attribute Design";
inline constexpr int kDesignColours = 8;

// Button label and caption of each colour, left to right.
struct DesignButton {
    const char* label;
    const char* caption;
};
inline constexpr std::array<DesignButton, kDesignColours> kDesignButtons = {{
    {"0", "Black"},
    {"1", "Blue"},
    {"2", "Green"},
    {"3", "Cyan"},
    {"4", "Red"},
    {"5", "Purple"},
    {"6", "Brown"},
    {"7", "White"},
}};

// Which eight colours the dialog edits: one per "Color" menu item.
enum class AttributeSet { Foreground, Background, BrightForeground, BrightBackground };

enum class SpinDirection { Up, Down };

class AttributeDesign {
public:
    AttributeDesign(ScreenModel& model, AttributeSet set);

    ColourPlane plane() const { return plane_; }
    // The colour table index behind a button (0..7, or 8..15 for bright).
    int tableIndex(int button) const { return firstIndex_ + button; }
    Rgb colour(int button) const;
    // One component (0 red, 1 green, 2 blue) as shown: "%3d".
    std::string componentText(int button, int component) const;

    // A colour button was pressed; buttons outside 0..7 are ignored.
    void choose(int button);
    std::optional<int> chosen() const { return chosen_; }
    // "%d characters have %s attribute of %d" for the chosen colour: the
    // cells on the screen showing it, the plane and the table index; empty
    // before a colour is chosen.
    std::string countLine() const;

    // A spin click: that component of that colour moves by 10 (held inside
    // 0..255); cells showing the old colour, and the current drawing colour,
    // take the new one, and the window repaints.
    void spin(int button, int component, SpinDirection direction);
    bool changed() const { return changed_; }

    // The dialog closes: after any change the tables are written to "colors".
    void close(SettingsStore& settings);

private:
    static bool validButton(int button) { return button >= 0 && button < kDesignColours; }

    ScreenModel& model_;
    ColourPlane plane_;
    int firstIndex_;
    std::optional<int> chosen_;
    bool changed_ = false;
};

}  // namespace kov::gc
