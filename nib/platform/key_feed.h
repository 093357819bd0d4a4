// The window thread's side of the keyboard: Qt key events become PC scan
// codes in the keystroke ring. Keypad keys give their keypad codes whatever
// the Num Lock state (the shared Qt-key table sees the keypad modifier);
// Caps Lock is read from the system where it tells and tracked from its
// presses otherwise; Break (Pause) raises the interrupt flag that long
// operations check.
#pragma once

#include <atomic>
#include <bitset>

#include "nib/commands/keystroke_ring.h"
#include "nib/engine/interrupt.h"

class QKeyEvent;

namespace nib {

class KeyFeed {
public:
    explicit KeyFeed(KeystrokeRing& ring) : ring_(ring) {}

    // A key press or release of the window; true when it was used. A press
    // that finds the ring full is dropped with a beep.
    bool keyEvent(const QKeyEvent& event);
    // The window lost the keyboard: the keys still down count as released,
    // so that no modifier stays down in the editor.
    void releaseKeysDown();
    // The window has the keyboard (at start, and again after another window
    // had it, where Caps Lock may have been changed): take the system's Caps
    // Lock state where the platform tells it, and queue a Caps Lock release,
    // the code on which the editing thread reads the state again.
    void syncCapsLockWithSystem();

    // The ring the keys go to; menu choices go there too.
    KeystrokeRing& ring() { return ring_; }

    // Read by the editing thread when Caps Lock is released.
    bool capsLockOn() const { return capsLock_.load(); }
    // The editor's Break flag, which search, substitute and programs take.
    std::atomic<bool>& interrupt() { return userInterrupt(); }

private:
    KeystrokeRing& ring_;
    // Keys whose press went into the ring: only their releases follow, so
    // that releases of dropped presses cannot use up the room kept for the
    // releases that matter.
    std::bitset<256> down_;
    std::atomic<bool> capsLock_{false};
};

}  // namespace nib
