// xterm's 256-colour palette: its colours beyond the sixteen basic ones as
// themselves, and any colour as the nearest basic one where only sixteen
// can be shown.
#pragma once

#include <optional>

#include "kovgc/emulation/colour.h"

namespace kov::gc {

// A basic colour: 0-7 the normal colours in ANSI order (black, red, green,
// yellow, blue, magenta, cyan, white), 8-15 their bright forms.
using BasicColour = int;

// The nearest basic colour to a 24-bit colour (components held to 0-255).
BasicColour nearestBasicColour(int red, int green, int blue);

// Palette index 0-255: 0-15 are the basic colours themselves, 16-231 the
// 6 x 6 x 6 cube and 232-255 the greys; nothing for an index out of range.
std::optional<BasicColour> basicColourOfIndex(int index);

// The colour of palette index 16-255 (the cube and the greys); nothing for
// the basic colours (the colour tables give them) or an index out of range.
std::optional<Rgb> paletteColour(int index);

}  // namespace kov::gc
