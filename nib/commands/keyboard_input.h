// readKey: the editing thread's source of keystrokes from the window. Scan
// codes come first; a menu command is taken when the ring is empty.
#pragma once

#include <functional>
#include <optional>

#include "nib/commands/key_event.h"
#include "nib/engine/display/key_source.h"
#include "nib/commands/keystroke_ring.h"
#include "nib/commands/scan_codes.h"

namespace nib {

class KeyboardInput : public KeySource {
public:
    // Called with a menu command's count and text just before its kind-5
    // event is returned, so that the function finds them.
    using MenuArguments = std::function<void(const MenuCommand&)>;
    // Every keystroke read goes to the journal.
    using Journal = std::function<void(KeyEvent)>;

    KeyboardInput(KeystrokeRing& ring, ScanCodeTranslator::CapsLockReader capsLock = {});

    void onMenuArguments(MenuArguments hook) { menuArguments_ = std::move(hook); }
    void onKeystroke(Journal hook) { journal_ = std::move(hook); }
    // NUMLOCK: the Num Lock key is not PF1.
    void keepNumLock(bool kept) { translator_.setNumLockKept(kept); }

    // Blocks until a keystroke arrives; nullopt once the ring is closed.
    std::optional<KeyEvent> readKey() override;

private:
    std::optional<KeyEvent> nextFromRing();

    KeystrokeRing& ring_;
    ScanCodeTranslator translator_;
    MenuArguments menuArguments_;
    Journal journal_;
};

}  // namespace nib
