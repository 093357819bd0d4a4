// A window for tests: keeps the last screen it was handed, the caret, the
// caption, the wait cursor and counts the beeps, and reads rows back as text.
#pragma once

#include <string>
#include <vector>

#include "nib/engine/screen/editor_window.h"

namespace nib::testing {

class RecordingWindow : public EditorWindow {
public:
    void showScreen(const ScreenImage& image, int firstChanged, int lastChanged) override {
        screen = image;
        lastFirstChanged = firstChanged;
        lastLastChanged = lastChanged;
        ++screensShown;
    }
    void placeCaret(int row, int column) override {
        caretRow = row;
        caretColumn = column;
    }
    void beep() override { ++beeps; }
    void setCaption(std::string_view text) override { caption = text; }
    void showWaitCursor(bool shown) override { waitCursor = shown; }
    void setBufferMenus(std::span<const BufferMenuItem> buffers, std::span<const BufferMenuItem> internal) override {
        menuBuffers.assign(buffers.begin(), buffers.end());
        menuInternal.assign(internal.begin(), internal.end());
    }

    // Row `row` (from 1) as the bytes of its cells, trailing blanks cut.
    std::string row(int row) const {
        std::string text;
        if (row < 1 || row > screen.rows) return text;
        for (int c = 0; c < screen.columns; ++c) text += static_cast<char>(screen.at(row - 1, c).character);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    // The PC attribute of cell (row, column), both from 1.
    int attribute(int row, int column) const { return screen.at(row - 1, column - 1).attribute; }

    ScreenImage screen;
    int lastFirstChanged = -1;
    int lastLastChanged = -1;
    int screensShown = 0;
    int caretRow = -1;
    int caretColumn = -1;
    int beeps = 0;
    std::string caption;
    bool waitCursor = false;
    std::vector<BufferMenuItem> menuBuffers;
    std::vector<BufferMenuItem> menuInternal;
};

}  // namespace nib::testing
