// Carries what the editing thread shows to the window thread. The editing
// thread uses it as its EditorWindow; each change is kept under a lock and
// announced through `notify` (which the window uses to wake itself, for
// example by posting a queued call). The window thread takes everything that
// changed since its last take in one piece and paints it; it never blocks
// the editing thread for longer than a copy.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "nib/engine/screen/editor_window.h"

namespace nib {

// What changed since the last take.
struct ScreenUpdate {
    ScreenImage screen;             // the latest screen (empty before the first)
    int firstChanged = 0;           // rows to repaint, from 0; none when first > last
    int lastChanged = -1;
    std::optional<std::pair<int, int>> caret;  // (row, column) when it moved
    int beeps = 0;
    std::optional<std::string> caption;
    std::optional<bool> waitCursor;
    std::optional<std::vector<BufferMenuItem>> menuBuffers;  // both given together
    std::vector<BufferMenuItem> menuInternal;

    bool empty() const {
        return firstChanged > lastChanged && !caret && beeps == 0 && !caption && !waitCursor && !menuBuffers;
    }
};

class ScreenHandoff : public EditorWindow {
public:
    explicit ScreenHandoff(std::function<void()> notify = {}) : notify_(std::move(notify)) {}

    // Editing thread.
    void showScreen(const ScreenImage& image, int firstChanged, int lastChanged) override;
    void placeCaret(int row, int column) override;
    void beep() override;
    void setCaption(std::string_view caption) override;
    void showWaitCursor(bool shown) override;
    void setBufferMenus(std::span<const BufferMenuItem> buffers, std::span<const BufferMenuItem> internal) override;

    // Window thread: the changes since the last take (the screen image is
    // always the latest one).
    ScreenUpdate take();

private:
    void changed();

    std::function<void()> notify_;
    std::mutex lock_;
    ScreenUpdate pending_;
};

}  // namespace nib
