/*
 * Maps xterm 256-colour palette indices to colours. nearestBasicColour picks the closest of the
 * sixteen basic colours by a weighted squared distance. basicColourOfIndex sends cube and grey
 * indices through it. paletteColour gives the RGB of those same indices. Both index functions
 * share the cube and grey arithmetic and the constants below.
 */
#include "kovgc/emulation/xterm_palette.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kov::gc {
namespace {

struct Components {
    int red, green, blue;
};

// xterm's default values of the sixteen basic colours.
constexpr std::array<Components, 16> kBasicColours = {{
    {0, 0, 0}, {205, 0, 0}, {0, 205, 0}, {205, 205, 0},
    {0, 0, 238}, {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
    {127, 127, 127}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {92, 92, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

// The levels of one component along the colour cube.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// Index 16 is the cube's first entry, 232 the first grey, and 256 bounds the palette.
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kPaletteSize = 256;

}  // namespace

BasicColour nearestBasicColour(int red, int green, int blue) {
    red = std::clamp(red, 0, 255);
    green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255);
    BasicColour nearest = 0;
    long best = std::numeric_limits<long>::max();
    for (BasicColour colour = 0; colour < static_cast<int>(kBasicColours.size()); ++colour) {
        const Components& basic = kBasicColours[static_cast<std::size_t>(colour)];
        // The eye weighs green most and blue least.
        const long dr = red - basic.red, dg = green - basic.green, db = blue - basic.blue;
        // The largest value, 255 squared times 9, fits in long. With the strict less-than below, a
        // tie keeps the lower colour number.
        const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < best) {
            best = distance;
            nearest = colour;
        }
    }
    return nearest;
}

std::optional<BasicColour> basicColourOfIndex(int index) {
    if (index < 0 || index >= kPaletteSize) return std::nullopt;
    if (index < kCubeStart) return index;
    if (index < kGreyStart) {
        const int cube = index - kCubeStart;
        // For index 196, cube is 180, which gives levels 5, 0 and 0, that is (255, 0, 0). Its
        // nearest basic colour is 9, at distance 0.
        return nearestBasicColour(kCubeLevels[static_cast<std::size_t>(cube / 36)],
                                  kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
                                  kCubeLevels[static_cast<std::size_t>(cube % 6)]);
    }
    // Greys step by 10 from 8: index 232 gives 8 and index 255 gives 238.
    const int grey = 8 + 10 * (index - kGreyStart);
    return nearestBasicColour(grey, grey, grey);
}

std::optional<Rgb> paletteColour(int index) {
    // Indices 0-15 give nothing here, as do indices below 0 or above 255.
    if (index < kCubeStart || index >= kPaletteSize) return std::nullopt;
    if (index < kGreyStart) {
        const int cube = index - kCubeStart;
        return rgb(kCubeLevels[static_cast<std::size_t>(cube / 36)], kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
                   kCubeLevels[static_cast<std::size_t>(cube % 6)]);
    }
    const int grey = 8 + 10 * (index - kGreyStart);
    return rgb(grey, grey, grey);
}

}  // namespace kov::gc
