// The two colour tables that turn attribute bytes into drawing colours, their
// defaults, and the settings value "colors" that keeps them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "kovgc/emulation/colour.h"

namespace kov::gc {

inline constexpr int kTableColours = 16;
using ColourTable = std::array<Rgb, kTableColours>;

// Both tables start from this list; 0-7 are the normal colours, 8-15 bright.
inline constexpr ColourTable kDefaultColours = {
    rgb(0, 0, 0),       // 0  black
    rgb(0, 0, 100),     // 1  blue
    rgb(0, 100, 0),     // 2  green
    rgb(0, 100, 100),   // 3  cyan
    rgb(100, 0, 0),     // 4  red
    rgb(100, 0, 100),   // 5  purple
    rgb(100, 100, 0),   // 6  brown
    rgb(200, 200, 200), // 7  white
    rgb(100, 100, 100), // 8  bright black
    rgb(0, 0, 255),     // 9  bright blue
    rgb(0, 255, 0),     // 10 bright green
    rgb(0, 255, 255),   // 11 bright cyan
    rgb(255, 0, 0),     // 12 bright red
    rgb(255, 0, 255),   // 13 bright purple
    rgb(255, 255, 0),   // 14 bright brown
    rgb(255, 255, 255), // 15 bright white
};

enum class ColourPlane { Foreground, Background };

struct ColourTables {
    ColourTable foreground = kDefaultColours;
    ColourTable background = kDefaultColours;

    ColourTable& operator[](ColourPlane plane) { return plane == ColourPlane::Foreground ? foreground : background; }
    const ColourTable& operator[](ColourPlane plane) const {
        return plane == ColourPlane::Foreground ? foreground : background;
    }
    bool operator==(const ColourTables&) const = default;
};

inline constexpr const char* kColorsSetting = "colors";

// The "colors" value: 32 triples "%d,%d,%d," (red, green, blue), the 16
// foreground colours then the 16 background colours.
std::string formatColorsValue(const ColourTables& tables);

// Reads a "colors" value over the defaults. The value is positional: field i
// (comma-separated) is component i % 3 of colour i / 3. A colour is taken
// only when its three fields are numbers of 1 to 6 digits (held to 0..255);
// a colour whose fields are missing or junk keeps its default, so a cut or
// damaged value never blacks out the screen.
ColourTables parseColorsValue(std::string_view value);

// Every colour of the table with each component moved by `delta`, held
// inside 0..255 ("Make all brighter" uses +10, "Make all dimmer" -10).
ColourTable adjustedTable(const ColourTable& table, int delta);

}  // namespace kov::gc
