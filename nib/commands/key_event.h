// Making and reading keystrokes: key numbers, the named keys the code
// uses, and the internal keys of recorded key streams.
#pragma once

#include <cstdint>

#include "nib/engine/display/key_event.h"

namespace nib {

inline constexpr bool isShiftKind(std::uint8_t kind) { return kind >= 2 && kind <= 4; }

inline constexpr KeyEvent typedKey(std::uint8_t character) { return {key_kind::kCharacter, character}; }
// A named key by its key number (0x180..0x1BD; 0x100 for a named key that
// gave no code in its Shift or Control state).
inline constexpr KeyEvent namedKey(std::uint16_t keyNumber) {
    return {key_kind::kNamedKey, static_cast<std::uint16_t>(keyNumber & 0xFF)};
}
inline constexpr KeyEvent functionKey(std::uint16_t code) { return {key_kind::kFunction, code}; }
// The key number of a typed character or named key. The shift-advancing
// kinds carry either.
inline constexpr std::uint16_t keyNumberOf(KeyEvent event) {
    if (event.kind == key_kind::kNamedKey || (isShiftKind(event.kind) && event.code >= 0x80)) {
        return static_cast<std::uint16_t>(0x100 + (event.code & 0xFF));
    }
    return event.code;
}

// Named key numbers used by the code (the rest are in the key-name table).
namespace keys {
inline constexpr std::uint16_t kUp = 0x180;
inline constexpr std::uint16_t kDown = 0x181;
inline constexpr std::uint16_t kRight = 0x182;
inline constexpr std::uint16_t kLeft = 0x183;
inline constexpr std::uint16_t kEnter = 0x184;
inline constexpr std::uint16_t kPf1 = 0x185;
inline constexpr std::uint16_t kPf2 = 0x186;
inline constexpr std::uint16_t kPf3 = 0x187;
inline constexpr std::uint16_t kPf4 = 0x188;
inline constexpr std::uint16_t kKeypad0 = 0x18C;
inline constexpr std::uint16_t kPageUp = 0x19A;
inline constexpr std::uint16_t kDo = 0x1A7;
// Internal keys of recorded key streams: they have no names.
inline constexpr std::uint16_t kInsertState = 0x1B7;     // keypad state, insert typing
inline constexpr std::uint16_t kOverstrikeState = 0x1B8; // keypad state, overstrike typing
inline constexpr std::uint16_t kCommandState = 0x1B9;    // command-key state
inline constexpr std::uint16_t kLiteralCode = 0x1BA;     // the next key's low byte is a function code
inline constexpr std::uint16_t kFirstNamed = 0x180;
inline constexpr std::uint16_t kLastNamed = 0x1BD;
}  // namespace keys

// The key map has a slot for every typed character 0..127 and every named
// key (slots 0x80..0xBD): 190 slots.
inline constexpr int kKeySlots = 190;

}  // namespace nib
