// Keyboard input on the editing thread's side: PC scan codes (set 1) from
// the keystroke ring become keystrokes. The window thread only queues the
// codes; Shift, Control, Caps Lock and the 0xE0 prefix are followed here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "nib/commands/key_event.h"

namespace nib {

class ScanCodeTranslator {
public:
    // Reads the Caps Lock state from the platform; asked when Caps Lock is
    // released (its press and release carry no state of their own).
    using CapsLockReader = std::function<bool()>;

    explicit ScanCodeTranslator(CapsLockReader capsLock = {});

    // One scan code; a keystroke when the code completes one.
    std::optional<KeyEvent> feed(std::uint8_t scanCode);

    // NUMLOCK at start-up: the Num Lock key keeps its own meaning on the
    // keyboard and is no second PF1 (F1 stays PF1).
    void setNumLockKept(bool kept) { numLockKept_ = kept; }

    bool shiftDown() const { return shift_; }
    bool controlDown() const { return control_; }
    bool capsLockOn() const { return capsLock_; }

private:
    std::optional<KeyEvent> deliver(std::uint8_t scanCode) const;

    CapsLockReader readCapsLock_;
    bool shift_ = false;
    bool control_ = false;
    bool capsLock_ = false;
    bool extended_ = false;
    bool numLockKept_ = false;
};

}  // namespace nib
