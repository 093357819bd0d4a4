// The tables of the Kov-Term screen language: what follows ESC in the
// ground state, and the attribute codes of ESC G.
#pragma once

#include <array>
#include <cstdint>

#include "kovgc/emulation/screen_model.h"

namespace kov::gc {

// The interpreter's numbered states. The numbers are part of the language:
// ESC $ d jumps to state d - 48.
namespace kovterm_state {
inline constexpr int kGround = 0;
inline constexpr int kEscape = 1;
inline constexpr int kCursorRow = 2;
inline constexpr int kCursorColumn = 3;
inline constexpr int kAttributeCode = 4;
inline constexpr int kRawAttribute = 5;
inline constexpr int kJump = 6;
inline constexpr int kDeleteLineTop = 7;
inline constexpr int kDeleteLineScroll = 8;
inline constexpr int kInsertLineTop = 9;
inline constexpr int kInsertLineScroll = 10;
inline constexpr int kSkipAfterOne = 11;
inline constexpr int kDeleteLineBottom = 12;
inline constexpr int kInsertLineBottom = 13;
inline constexpr int kSkipAfterFive = 14;
inline constexpr int kSkipThenLeft = 15;
inline constexpr int kCursorDown = 16;
inline constexpr int kCursorUp = 17;
inline constexpr int kPairFirst = 18;
inline constexpr int kPairSecond = 19;
inline constexpr int kEraseAttribute = 20;
inline constexpr int kClearRectangle = 21;       // 21-23 gather, 24 clears
inline constexpr int kClearRectangleLast = 24;
inline constexpr int kScrollRectangleUp = 25;    // 25-27 gather, 28 scrolls
inline constexpr int kScrollRectangleUpLast = 28;
inline constexpr int kScrollRectangleDown = 29;  // 29-31 gather, 32 scrolls
inline constexpr int kScrollRectangleDownLast = 32;
inline constexpr int kKeyboardIndicators = 33;
inline constexpr int kSkipOne = 34;
inline constexpr int kSkipFour = 35;             // then 200, 201, 202
inline constexpr int kSkipThirteen = 36;         // then 210 ... 221
inline constexpr int kAmpersand = 37;
inline constexpr int kBracket = 50;
inline constexpr int kBracketFour = 51;
inline constexpr int kBracketFive = 52;
inline constexpr int kShortSkipFirst = 200;
inline constexpr int kShortSkipLast = 202;
inline constexpr int kLongSkipFirst = 210;
inline constexpr int kLongSkipLast = 221;
// A jump beyond the last state falls back to ground.
inline constexpr int kLastState = kLongSkipLast;
}  // namespace kovterm_state

// What a byte after ESC does.
enum class EscapeAction : std::uint8_t {
    Ignore,
    Enter,                  // go to the entry's state
    ClearScreenHome,        // whole screen in the erase attribute, cursor to 1,1
    HideCursor,
    ShowCursor,
    InsertLine,
    DeleteLine,             // new last row in the erase attribute
    Columns132,             // 132 columns, cleared screen
    ClearToEndOfScreen,
    ClearToEndOfLine,
    Columns80,
};

struct EscapeEntry {
    char byte;
    EscapeAction action;
    int state = kovterm_state::kGround;
};

inline constexpr EscapeEntry kAfterEscape[] = {
    {'$', EscapeAction::Enter, kovterm_state::kJump},
    {'&', EscapeAction::Enter, kovterm_state::kAmpersand},
    {'+', EscapeAction::ClearScreenHome},
    {'1', EscapeAction::Enter, kovterm_state::kSkipAfterOne},
    {'2', EscapeAction::HideCursor},
    {'3', EscapeAction::ShowCursor},
    {'4', EscapeAction::Ignore},
    {'5', EscapeAction::Enter, kovterm_state::kSkipAfterFive},
    {'6', EscapeAction::Enter, kovterm_state::kSkipThenLeft},
    {'7', EscapeAction::Enter, kovterm_state::kCursorDown},
    {'8', EscapeAction::Enter, kovterm_state::kCursorUp},
    {'9', EscapeAction::Enter, kovterm_state::kPairFirst},
    {'=', EscapeAction::Enter, kovterm_state::kCursorRow},
    {'E', EscapeAction::InsertLine},
    {'G', EscapeAction::Enter, kovterm_state::kAttributeCode},
    {'R', EscapeAction::DeleteLine},
    {'W', EscapeAction::Columns132},
    {'Y', EscapeAction::ClearToEndOfScreen},
    {'[', EscapeAction::Enter, kovterm_state::kBracket},
    {']', EscapeAction::Ignore},
    {'g', EscapeAction::Enter, kovterm_state::kRawAttribute},
    {'t', EscapeAction::ClearToEndOfLine},
    {'w', EscapeAction::Columns80},
};

// ESC G c: the attribute byte of code c; any other code gives 0x07.
struct AttributeCode {
    char code;
    std::uint8_t attribute;
};

inline constexpr AttributeCode kAttributeCodes[] = {
    {'0', 0x07}, {'2', 0x07}, {'4', 0x70}, {'6', 0xF0}, {'8', 0x01}, {':', 0x81}, {'<', 0x01}, {'>', 0x81},
    {'p', 0x0F}, {'r', 0x8F}, {'t', 0x70}, {'v', 0xF0}, {'x', 0x09}, {'z', 0x89}, {'|', 0x09}, {'~', 0x89},
};

constexpr std::uint8_t attributeOfCode(std::uint8_t code) {
    for (const AttributeCode& entry : kAttributeCodes)
        if (static_cast<std::uint8_t>(entry.code) == code) return entry.attribute;
    return kInitialAttribute;
}

// The entry for the byte after ESC, as one lookup.
constexpr std::array<EscapeEntry, 256> indexAfterEscape() {
    std::array<EscapeEntry, 256> index{};
    for (int byte = 0; byte < 256; ++byte) index[byte] = {static_cast<char>(byte), EscapeAction::Ignore};
    for (const EscapeEntry& entry : kAfterEscape) index[static_cast<std::uint8_t>(entry.byte)] = entry;
    return index;
}

}  // namespace kov::gc
