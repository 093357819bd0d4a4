// The twenty yes/no switches of the editor, their labels and defaults, and
// the common switch function of the SET commands, menus and keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nib {

enum SwitchIndex : int {
    kSearchEnd = 0, kVerbose = 1, kNewLine = 2, kPasteStay = 3, kSearchExact = 4,
    kCutAppend = 5, kVerify = 6, kEscSequences = 7, kReplaceMatch = 8, kCommandModeSwitch = 9,
    kCutRemove = 10, kQuitConfirm = 11, kApplKeypad = 12, kSearchBounded = 13, kShowPosition = 14,
    kBorders = 15, kColour = 16, kAutoshift = 17, kCrlf = 18, kDecimalNumbers = 19,
};
inline constexpr int kSwitchCount = 20;

struct SwitchRow {
    const char* label;
    int initial;
};
// clang-format off
inline constexpr std::array<SwitchRow, kSwitchCount> kSwitchTable = {{
    {"Search end:", 0},     {"Verbose:", 1},       {"New line:", 1},        {"Paste stay:", 0},
    {"Search exact:", 0},   {"Cut append:", 0},    {"Verify:", 1},          {"ESC sequences:", 1},
    {"Replace match:", 1},  {"Command mode:", 1},  {"Cut remove:", 1},      {"Quit confirm :", 1},
    {"Appl. keypad:", 0},   {"Search bounded:", 0}, {"Show position:", 0},  {"Borders:", 0},
    {"Color:", 0},          {"Autoshift:", 0},     {"CRLF:", 0},            {"Numbers are xx.yy:", 0},
}};
// clang-format on

// The switch of a function code that sets one, or -1.
int switchOfFunction(std::uint16_t code);

class Switches {
public:
    Switches();
    int value(int index) const { return values_[static_cast<std::size_t>(index)]; }
    bool on(int index) const { return value(index) != 0; }
    void set(int index, int value) { values_[static_cast<std::size_t>(index)] = value; }

    // Without a count the switch is inverted; with one, 0 or less is off and
    // 1 or more on. Quit confirm takes the count itself. Returns the message
    // to show ("Verify: Yes"), or nothing when the function came from a
    // command line of 5 or more characters or set Quit confirm.
    std::optional<std::string> setSwitch(int index, std::int32_t count, bool countGiven,
                                         std::size_t commandLineLength);

    // The settings display: one "label Yes/No" row per switch.
    std::string displayRow(int index) const;

private:
    std::array<int, kSwitchCount> values_{};
};

}  // namespace nib
