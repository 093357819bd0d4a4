/*
 * Turns the window's Qt key events into scan-code bytes in the keystroke ring. A bitset records
 * each key whose press entered the ring, so only those keys send releases. Pause only raises the
 * interrupt flag. The Caps Lock state flips on each Caps Lock press and is reset from the system
 * when the window is activated again.
 */
#include "nib/platform/key_feed.h"

#include <QApplication>
#include <QKeyEvent>

#include "common/cell_widget/qt_key_map.h"
#include "common/cell_widget/system_keyboard.h"

namespace nib {

bool KeyFeed::keyEvent(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Pause) {
        // Only the press sets the flag, but the release is consumed too, so neither reaches the
        // ring.
        if (event.type() == QEvent::KeyPress) userInterrupt().store(true);
        return true;
    }
    const std::optional<kov::PcKeyStroke> stroke = kov::pcKeyStrokeFromEvent(event);
    if (!stroke) {
        // Auto-repeat releases and keys a PC keyboard does not have.
        return event.type() == QEvent::KeyRelease || event.type() == QEvent::KeyPress;
    }
    const kov::ScanCodeBytes bytes(stroke->key, stroke->action);
    const auto index = static_cast<std::size_t>(stroke->key);
    if (stroke->action == kov::KeyAction::Release) {
        // The bit clears only once the release is queued, so a full ring leaves the key marked for
        // releaseKeysDown to retry.
        if (down_.test(index) && ring_.pushRelease(bytes.bytes())) down_.reset(index);
        return true;
    }
    // The state flips even when the press is then dropped for a full ring.
    if (stroke->key == kov::PcKey::CapsLock) capsLock_.store(!capsLock_.load());
    if (ring_.pushPress(bytes.bytes())) {
        down_.set(index);
    } else {
        QApplication::beep();
    }
    return true;
}

// The queued release is what makes the editing thread read capsLockOn again; when the state
// already matches, nothing is queued.
void KeyFeed::syncCapsLockWithSystem() {
    const std::optional<bool> system = kov::systemCapsLock();
    if (!system || *system == capsLock_.load()) return;
    capsLock_.store(*system);
    const kov::ScanCodeBytes release(kov::PcKey::CapsLock, kov::KeyAction::Release);
    ring_.pushRelease(release.bytes());
}

void KeyFeed::releaseKeysDown() {
    for (std::size_t index = 0; index < kov::kPcScanCodes.size(); ++index) {
        if (!down_.test(index)) continue;
        const kov::ScanCodeBytes bytes(static_cast<kov::PcKey>(index), kov::KeyAction::Release);
        if (ring_.pushRelease(bytes.bytes())) down_.reset(index);
    }
}

}  // namespace nib
