// Key codes (128 and up) and the VT100 sequences they send in Telnet mode.
#pragma once

#include <cstdint>
#include <string_view>

namespace kov::gc {

// The sequence of a key code; empty for the codes that send nothing (0, F5,
// Insert, Delete, keypad plus and slash, and every code not in the table).
std::string_view keySequence(std::uint8_t keyCode);

}  // namespace kov::gc
