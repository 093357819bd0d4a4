// Editor function codes: every action of the editor is one of these numbers.
// Codes 0x00..0x16 are prefixes that the key translation consumes itself;
// 0x19..0x137 reach the dispatcher.
#pragma once

#include <cstdint>

namespace nib {

using FunctionCode = std::int16_t;

// A repeat count and whether it was typed or set (rather than the default 1).
struct Count {
    std::int32_t value = 1;
    bool given = false;
    bool operator==(const Count&) const = default;
};

namespace fn {
// Prefix codes.
inline constexpr FunctionCode kInvalid = 0x00;
inline constexpr FunctionCode kGold = 0x01;
inline constexpr FunctionCode kCommandKeys = 0x02;
inline constexpr FunctionCode kCommandGold = 0x03;
inline constexpr FunctionCode kNop = 0x04;
inline constexpr FunctionCode kIgnored05 = 0x05;
inline constexpr FunctionCode kKeypadPrefix = 0x06;
inline constexpr FunctionCode kCountDigit0 = 0x07;
inline constexpr FunctionCode kCountDigit9 = 0x10;
inline constexpr FunctionCode kCommandLine = 0x11;
inline constexpr FunctionCode kNegate = 0x12;
inline constexpr FunctionCode kTypingFunction = 0x13;
inline constexpr FunctionCode kLiteralCode = 0x14;
inline constexpr FunctionCode kGoldFunction = 0x15;
inline constexpr FunctionCode kIgnored16 = 0x16;
inline constexpr FunctionCode kLastPrefix = 0x16;

inline constexpr FunctionCode kFirstDispatched = 0x19;
inline constexpr FunctionCode kLastDispatched = 0x137;

// Typing and modes.
inline constexpr FunctionCode kInsertTyped = 0x1E;
inline constexpr FunctionCode kOverstrikeTyped = 0x5F;
inline constexpr FunctionCode kEndTeach = 0x3E;
inline constexpr FunctionCode kOverstrikeCount = 0x5B;
inline constexpr FunctionCode kKeypadOverstrike = 0x5C;
inline constexpr FunctionCode kKeypadInsert = 0x5E;
inline constexpr FunctionCode kRepeatPrompt = 0x6D;
inline constexpr FunctionCode kCommandMode = 0x8E;
inline constexpr FunctionCode kToggleTyping = 0xB5;
inline constexpr FunctionCode kLeaveCommandKeys = 0xB7;
inline constexpr FunctionCode kEnterCommandKeys = 0xB8;
inline constexpr FunctionCode kDefineKey = 0xBA;
inline constexpr FunctionCode kFirstLongDefinition = 0x104;  // 0x103 + n for the n-th
}  // namespace fn

// Shift states of the key map.
enum ShiftState : int {
    kKeypadState = 0,
    kGoldState = 1,
    kCommandKeyState = 2,
    kCommandGoldState = 3,
};
inline constexpr int kShiftStates = 4;

}  // namespace nib
