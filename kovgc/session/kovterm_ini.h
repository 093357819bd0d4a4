// "kovterm.ini" in the install directory: the partial window's share of the
// full one. Each line is upper-cased; the key runs up to the first blank and
// the value, after the blanks, is a decimal number.
//   SMALLHPCT  partial window height, percent of the full height (80)
//   SMALLWPCT  partial window width, percent of the full width (80)
// Other keys are ignored; a missing file leaves the defaults.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kovgc/emulation/display_geometry.h"

namespace kov {

inline constexpr const char* kIniFileName = "kovterm.ini";
inline constexpr const char* kIniPartialHeight = "SMALLHPCT";
inline constexpr const char* kIniPartialWidth = "SMALLWPCT";
// A line is read in pieces of at most this many bytes; each piece counts as
// a line of its own.
inline constexpr std::size_t kIniLineLimit = 200;
// The file is a few lines; anything larger is not ours.
inline constexpr std::size_t kIniFileLimit = 64 * 1024;

// A value that is not a decimal number leaves its key's default.
gc::PartialPercent parseKovtermIni(std::string_view text);

// Reads "kovterm.ini" from the install directory (used as a prefix as it stands).
gc::PartialPercent loadKovtermIni(const std::string& installDirectory);

}  // namespace kov
