// Key codes (128 and up) and the VT100 sequences they send in Telnet mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kovgc/emulation/keyboard/keyboard_ports.h"

namespace kov::gc {

// The sequence of a key code; empty for the codes that send nothing (0,
// keypad plus and slash, and every code not in the table).
std::string_view keySequence(std::uint8_t keyCode);

// The same under the host's switches: a UTF-8 host's cursor keys follow its
// cursor-key mode, and its grey Home, End, PgUp and PgDn keys send the
// editing-key sequences unless its keypad is in application mode.
std::string_view keySequence(std::uint8_t keyCode, const KeyModes& modes);

// Shift, Alt and Ctrl held down: a UTF-8 host's grey and function keys as
// xterm sends them, with the modifiers as a parameter (1 + Shift 1 + Alt 2 +
// Ctrl 4): ESC [ 1 ; 5 C for Ctrl+Right, ESC [ 3 ; 2 ~ for Shift+Delete.
// Empty for a key without such a form.
std::string modifiedKeySequence(std::uint8_t keyCode, int modifier);

}  // namespace kov::gc
