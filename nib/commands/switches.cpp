/*
 * Maps function codes to switch indexes, fills the switch values from the initial column of
 * kSwitchTable, and applies the one switch function that SET commands, menus and keys share. Quit
 * confirm is clamped to 0 through 2 and returns no message. Every other switch is turned over
 * without a count, or set from the count's sign when one is given. Its display row comes back as
 * the message only for command lines shorter than five characters.
 */
#include "nib/commands/switches.h"

namespace nib {

namespace {

struct SwitchFunction {
    std::uint16_t code;
    int index;
};
constexpr SwitchFunction kSwitchFunctions[] = {
    {0xC1, kAutoshift},   {0x54, kBorders},       {0xBF, kColour},        {0xE9, kCommandModeSwitch},
    {0xC4, kCrlf},        {0xEA, kCutRemove},     {0xB6, kEscSequences},  {0x7E, kNewLine},
    {0xEF, kPasteStay},   {0xED, kQuitConfirm},   {0xDC, kReplaceMatch},  {0xAF, kSearchEnd},
    {0xAE, kSearchExact}, {0xF6, kSearchBounded}, {0xDD, kVerbose},       {0xAD, kVerify},
    {0xFA, kShowPosition},        {0xA1, kCutAppend},
    {0xC9, kDecimalNumbers},
};

// A command line this long names its switch plainly, so no message repeats it.
constexpr std::size_t kQuietCommandLength = 5;

}  // namespace

// Searches the rows in order. The nineteen codes are all different, and Appl. keypad has no row,
// so it never comes back from here; any unlisted code gives -1.
int switchOfFunction(std::uint16_t code) {
    for (const SwitchFunction& row : kSwitchFunctions) {
        if (row.code == code) return row.index;
    }
    return -1;
}

Switches::Switches() {
    for (int i = 0; i < kSwitchCount; ++i) values_[static_cast<std::size_t>(i)] = kSwitchTable[static_cast<std::size_t>(i)].initial;
}

std::optional<std::string> Switches::setSwitch(int index, std::int32_t count, bool countGiven,
                                               std::size_t commandLineLength) {
    // An index outside the table changes nothing and shows nothing.
    if (index < 0 || index >= kSwitchCount) return std::nullopt;
    // Quit confirm keeps the count itself, even when none was given: 5 becomes 2 and -1 becomes 0.
    if (index == kQuitConfirm) {
        set(index, count < 0 ? 0 : count > 2 ? 2 : count);
        return std::nullopt;
    }
    // With a count, 7 turns the switch on, while 0 or -3 turns it off.
    if (!countGiven) {
        set(index, on(index) ? 0 : 1);
    } else {
        set(index, count >= 1 ? 1 : 0);
    }
    // "SE A" has 4 characters, so it gets "Autoshift: Yes". "SET NOVERIFY" has 12, so it stays
    // quiet.
    if (commandLineLength >= kQuietCommandLength) return std::nullopt;
    return displayRow(index);
}

std::string Switches::displayRow(int index) const {
    // " Yes" and " No " are both four characters, which is why the rows expected by the tests end
    // in a blank after No.
    return std::string(kSwitchTable[static_cast<std::size_t>(index)].label) + (on(index) ? " Yes" : " No ");
}

}  // namespace nib
