// The keyboard of the terminal: key presses and releases from the window, in
// set-1 terms, go to the host either as the scan codes themselves (Kov-Term
// mode, where the host interprets the keyboard) or through the Telnet-mode
// translator as characters and VT100 sequences.
#pragma once

#include <cstdint>

#include "common/pc_key.h"
#include "kovgc/emulation/keyboard/key_translator.h"
#include "kovgc/emulation/keyboard/keyboard_ports.h"

namespace kov::gc {

inline constexpr std::uint8_t kCapsLockScanCode = 0x3A;
inline constexpr std::uint8_t kNumLockScanCode = 0x45;

class Keyboard {
public:
    // Scan-code mode starts off (Telnet translation).
    Keyboard(ByteSink& keyboardRing, ByteSink& upstream, KeyboardSession& session);
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // On in Kov-Term mode, off in Telnet mode; set with the session mode.
    void setScanCodeMode(bool on) { scanCodeMode_ = on; }
    bool scanCodeMode() const { return scanCodeMode_; }

    // One key going down or up: its make code (0x01-0x7F) and whether it is
    // an extended key. Returns whether the event was consumed; the release of
    // Caps Lock and make codes outside 0x01-0x7F are not.
    bool keyEvent(KeyAction action, std::uint8_t makeCode, bool extended);
    bool keyEvent(KeyAction action, PcKey key) {
        const PcScanCode& code = scanCodeOf(key);
        return keyEvent(action, code.make, code.extended);
    }

    const KeyTranslator& translator() const { return translator_; }
    // The session's Caps Lock state changed (read from the system).
    void refreshCapsLock() { translator_.refreshCapsLock(); }

private:
    ByteSink& keyboardRing_;
    KeyboardSession& session_;
    KeyTranslator translator_;
    bool scanCodeMode_ = false;
};

}  // namespace kov::gc
