#include "kovgc/emulation/keyboard/keyboard.h"

#include <array>
#include <span>

namespace kov::gc {

Keyboard::Keyboard(ByteSink& keyboardRing, ByteSink& upstream, KeyboardSession& session)
    : keyboardRing_(keyboardRing), session_(session), translator_(upstream, keyboardRing, session) {}

bool Keyboard::keyEvent(KeyAction action, std::uint8_t makeCode, bool extended) {
    // Set 1 has no make codes of 0 or with bit 7 set: such a byte would read
    // as a break code or a prefix.
    if (makeCode == 0 || (makeCode & kBreakBit) != 0) return false;
    // Some keyboards report Num Lock as an extended key; it is always 0x45.
    if (makeCode == kNumLockScanCode) extended = false;

    // The release of Caps Lock only updates the toggle; in neither mode is it
    // sent or translated, and the window may still act on it.
    if (action == KeyAction::Release && makeCode == kCapsLockScanCode) {
        translator_.refreshCapsLock();
        return false;
    }

    const std::uint8_t code = action == KeyAction::Press ? makeCode : static_cast<std::uint8_t>(makeCode | kBreakBit);
    if (scanCodeMode_) {
        std::array<std::uint8_t, 2> bytes{kExtendedPrefix, code};
        std::span<const std::uint8_t> send = extended ? std::span(bytes) : std::span(bytes).subspan(1);
        // A key the keyboard ring cannot take whole is dropped whole, with a
        // beep, so the host never sees a lone 0xE0.
        if (!keyboardRing_.put(send)) session_.beep();
    } else {
        if (extended) translator_.feed(kExtendedPrefix);
        translator_.feed(code);
    }
    return true;
}

}  // namespace kov::gc
