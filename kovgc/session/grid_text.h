// A grid the user chose for a UTF-8 host ("--geometry", a site's screen
// size), written "COLSxROWS" as xterm users know it: "132x30".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kovgc/emulation/display_geometry.h"

namespace kov {

// Each count must lie inside what the screen model holds (300 columns, 30
// rows); anything else, or anything around the two numbers, is no grid.
std::optional<gc::ScreenSize> parseGrid(std::string_view text);
std::string formatGrid(const gc::ScreenSize& grid);

}  // namespace kov
