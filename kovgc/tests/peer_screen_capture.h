// Screen captures for regression fixtures: the 25 x 80 screen the
// interpreters address, as text a person can read and diff.
//
//   cursor 14,53                      1-based row and column
//   |...80 cells...|                  25 rows, code page 437 glyphs in UTF-8
//                                     (glyph 0, shown blank, as U+2400)
//   colours 3: 07*4 1C*11 07*65       only rows not all in attribute 07:
//                                     runs of (background << 4 | foreground),
//                                     colour indices of the default tables
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "kovgc/emulation/screen_model.h"

namespace kov::testing {

std::string captureScreen(const gc::ScreenModel& model);

// The index (0-15) of a colour in the default tables; 16 when it is none of them.
int defaultColourIndex(gc::Rgb colour);

// A whole file as text, or nothing when it is missing.
std::optional<std::string> readTextFile(const std::filesystem::path& path);
bool writeFixture(const std::filesystem::path& path, const std::string& capture);

}  // namespace kov::testing
