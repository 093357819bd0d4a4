// The window seen by the screen fuzzers: it aborts when the model asks about
// cells outside its buffers, places the caret off the screen, or hides and
// shows the caret out of turn.
#pragma once

#include <cstdlib>

#include "kovgc/emulation/screen_model.h"
#include "kovgc/emulation/screen_view.h"

namespace kov::gc::fuzzing {

inline void require(bool condition) {
    if (!condition) std::abort();
}

inline bool insideBuffers(const CellRect& cells) {
    return 0 <= cells.firstRow && cells.firstRow <= cells.lastRow && cells.lastRow < kLineBuffers &&
           0 <= cells.firstColumn && cells.firstColumn <= cells.lastColumn && cells.lastColumn < kLineCells;
}

struct CheckingView : ScreenView {
    // The rows the caret may stand on: every buffer for the model itself,
    // the host's 25 rows behind a screen language.
    explicit CheckingView(int caretRows = kLineBuffers) : caretRows(caretRows) {}

    int caretRows;
    bool caretHidden = false;

    void invalidateCells(const CellRect& cells) override { require(insideBuffers(cells)); }
    void scrollCells(const CellRect& band, ScrollDirection) override { require(insideBuffers(band)); }
    void hideCaret() override {
        require(!caretHidden);
        caretHidden = true;
    }
    void showCaret() override {
        require(caretHidden);
        caretHidden = false;
    }
    void placeCaret(int row, int column) override {
        require(0 <= row && row < caretRows && 0 <= column && column < kLineCells);
    }
};

}  // namespace kov::gc::fuzzing
