/*
 * Every editing-thread call records its change in the pending update under the mutex and then
 * calls notify after releasing it; take copies the pending update and resets everything in it
 * except the screen image.
 */
#include "nib/engine/screen/screen_handoff.h"

#include <algorithm>

namespace nib {

void ScreenHandoff::changed() {
    // Called outside the lock, so notify may take the update at once without deadlocking on the
    // mutex.
    if (notify_) notify_();
}

void ScreenHandoff::showScreen(const ScreenImage& image, int firstChanged, int lastChanged) {
    {
        std::lock_guard guard(lock_);
        // The pending screen starts with 0 rows and 0 columns, so the first image counts as
        // resized and all its rows are reported.
        const bool resized = image.rows != pending_.screen.rows || image.columns != pending_.screen.columns;
        pending_.screen = image;
        if (resized) {
            firstChanged = 0;
            lastChanged = image.rows - 1;
        }
        // Ranges merge into their union: pending rows 3..5 followed by 10..12 reports 3..12.
        if (pending_.firstChanged > pending_.lastChanged) {
            pending_.firstChanged = firstChanged;
            pending_.lastChanged = lastChanged;
        } else {
            pending_.firstChanged = std::min(pending_.firstChanged, firstChanged);
            pending_.lastChanged = std::max(pending_.lastChanged, lastChanged);
        }
    }
    changed();
}

void ScreenHandoff::placeCaret(int row, int column) {
    {
        std::lock_guard guard(lock_);
        pending_.caret = std::make_pair(row, column);
    }
    changed();
}

void ScreenHandoff::beep() {
    {
        std::lock_guard guard(lock_);
        // Counted, so several beeps between two takes are all delivered.
        ++pending_.beeps;
    }
    changed();
}

void ScreenHandoff::setCaption(std::string_view caption) {
    {
        std::lock_guard guard(lock_);
        pending_.caption = std::string(caption);
    }
    changed();
}

void ScreenHandoff::showWaitCursor(bool shown) {
    {
        std::lock_guard guard(lock_);
        pending_.waitCursor = shown;
    }
    changed();
}

void ScreenHandoff::setBufferMenus(std::span<const BufferMenuItem> buffers, std::span<const BufferMenuItem> internal) {
    {
        std::lock_guard guard(lock_);
        pending_.menuBuffers.emplace(buffers.begin(), buffers.end());
        pending_.menuInternal.assign(internal.begin(), internal.end());
    }
    changed();
}

ScreenUpdate ScreenHandoff::take() {
    std::lock_guard guard(lock_);
    // pending_.screen is not cleared, so the next showScreen compares sizes against the latest
    // image rather than an empty one.
    ScreenUpdate update = pending_;
    // The next take reports only newer changes but keeps the latest screen.
    pending_.firstChanged = 0;
    pending_.lastChanged = -1;
    pending_.caret.reset();
    pending_.beeps = 0;
    pending_.caption.reset();
    pending_.waitCursor.reset();
    pending_.menuBuffers.reset();
    pending_.menuInternal.clear();
    return update;
}

}  // namespace nib
