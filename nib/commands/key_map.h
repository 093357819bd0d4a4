// The key map: for each of the four shift states and each of the 190 key
// slots, the function code the key runs. It starts as the default map and
// changes only through key definitions and the "Appl. keypad" switch.
#pragma once

#include <array>

#include "nib/commands/function_codes.h"
#include "nib/commands/key_event.h"

namespace nib {

// The slot of a key event's key number, or -1 when it has none: typed
// characters 0..127 and named keys 0x180..0x1BD have slots.
int keySlot(std::uint16_t keyNumber);

class KeyMap {
public:
    using Rows = std::array<std::array<FunctionCode, kKeySlots>, kShiftStates>;

    KeyMap();  // the default key map

    FunctionCode code(int shiftState, int slot) const { return rows_[shiftState][slot]; }
    void bind(int shiftState, int slot, FunctionCode code) { rows_[shiftState][slot] = code; }

    // The "Appl. keypad" switch: GOLD "7" moves between the command line
    // (0x11) and the repeat prompt (0x6D); another binding there is kept.
    void setApplicationKeypad(bool on);

    const Rows& rows() const { return rows_; }

private:
    Rows rows_;
};

const KeyMap::Rows& defaultKeyMapRows();

}  // namespace nib
