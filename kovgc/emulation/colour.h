// A colour as the display stores it: 24-bit RGB in a 32-bit word, red in the
// low byte, then green, then blue.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kov::gc {

using Rgb = std::uint32_t;

constexpr Rgb rgb(int red, int green, int blue) {
    return static_cast<Rgb>(red & 0xFF) | static_cast<Rgb>(green & 0xFF) << 8 | static_cast<Rgb>(blue & 0xFF) << 16;
}

// Component 0 is red, 1 green, 2 blue.
constexpr int componentOf(Rgb colour, int component) { return static_cast<int>(colour >> (8 * component) & 0xFF); }

// The colour with one component moved by `delta`, held inside 0..255.
constexpr Rgb adjustComponent(Rgb colour, int component, int delta) {
    const int value = std::clamp(componentOf(colour, component) + delta, 0, 255);
    const int shift = 8 * component;
    return (colour & ~(Rgb{0xFF} << shift)) | static_cast<Rgb>(value) << shift;
}

// Every component moved by `delta`, each held inside 0..255.
constexpr Rgb adjustColour(Rgb colour, int delta) {
    for (int component = 0; component < 3; ++component) colour = adjustComponent(colour, component, delta);
    return colour;
}

}  // namespace kov::gc
