// The Telnet-mode key table: what each set-1 byte means to the translator.
// A character key gives a character for each of plain, Shift and Ctrl; a
// special key gives a key code (128 and up, see key_sequences.h) when pressed
// with neither Shift nor Ctrl and code 0 (nothing) otherwise. A few bytes are
// modifier makes and breaks; every other byte means nothing.
#pragma once

#include <cstdint>
#include <optional>

namespace kov::gc {

enum class KeyKind : std::uint8_t {
    None = 0,
    Key = 1,
    ShiftPressed = 2,
    ShiftReleased = 3,
    CtrlPressed = 4,
    CtrlReleased = 5,
    RefreshCapsLock = 6,
    AltPressed = 7,   // the left Alt key: a UTF-8 host's ESC prefix
    AltReleased = 8,
};

struct KeyEntry {
    KeyKind kind = KeyKind::None;
    std::uint8_t plain = 0;
    std::uint8_t withShift = 0;
    std::uint8_t withCtrl = 0;
    // Set: the chosen byte is a key code, not a character.
    bool special = false;
};

// The entry for a byte that did not follow 0xE0.
const KeyEntry& keyEntry(std::uint8_t scanCode);

// The key code of a byte that followed 0xE0, if it is one of the extended
// keys; extended releases and other extended codes have none.
std::optional<std::uint8_t> extendedKeyCode(std::uint8_t scanCode);

}  // namespace kov::gc
