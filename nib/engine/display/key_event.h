// A keystroke event as the keyboard delivers it and the key translation
// reads it.
#pragma once

#include <cstdint>

namespace nib {

// Kind 0: a typed character, code 0..255. Kind 1: a named key, code
// 0x80..0xBD (its key number is 0x100 + code). Kinds 2..4 only advance the
// shift state before the key is looked up. Kind 5: a function code
// delivered directly (menu choices).
struct KeyEvent {
    std::uint8_t kind = 0;
    std::uint16_t code = 0;
    bool operator==(const KeyEvent&) const = default;
};

namespace key_kind {
inline constexpr std::uint8_t kCharacter = 0;
inline constexpr std::uint8_t kNamedKey = 1;
inline constexpr std::uint8_t kFunction = 5;
}  // namespace key_kind

}  // namespace nib
