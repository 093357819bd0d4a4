// Telnet mode: turns the set-1 bytes of the keyboard into characters and
// VT100 key sequences, one byte at a time, following Shift, Ctrl and the
// Caps Lock toggle. Characters go onto the upstream ring; key sequences go
// onto the keyboard ring. The right Ctrl key (an extended code) does not
// count as Ctrl. The left Alt key counts only for a UTF-8 host, where it puts
// ESC before the character (the right one, AltGr, types characters).
#pragma once

#include <cstdint>

#include "kovgc/emulation/keyboard/keyboard_ports.h"

namespace kov::gc {

class KeyTranslator {
public:
    // Caps Lock starts as the system has it.
    KeyTranslator(ByteSink& upstream, ByteSink& keyboardRing, KeyboardSession& session);
    KeyTranslator(const KeyTranslator&) = delete;
    KeyTranslator& operator=(const KeyTranslator&) = delete;

    void feed(std::uint8_t byte);
    void refreshCapsLock();

    bool shiftDown() const { return shiftDown_; }
    bool ctrlDown() const { return ctrlDown_; }
    bool capsLock() const { return capsLock_; }
    bool altDown() const { return altDown_; }

private:
    void sendKeyCode(std::uint8_t keyCode);
    void queueCharacter(std::uint8_t character);

    ByteSink& upstream_;
    ByteSink& keyboardRing_;
    KeyboardSession& session_;
    bool extendedPending_ = false;
    // Shift and Ctrl follow the make and break codes seen; losing the focus
    // does not reset them.
    bool shiftDown_ = false;
    bool ctrlDown_ = false;
    bool altDown_ = false;
    bool capsLock_ = false;
};

}  // namespace kov::gc
