// The seam between the screen model and the window that shows it. The model
// speaks in cells (0-based rows and columns); the window turns them into
// pixels with its font metrics (see display_geometry.h). Every member does
// nothing by default, so a window or a test overrides only what it needs.
#pragma once

namespace kov::gc {

// Rows first..last and columns first..last, inclusive.
struct CellRect {
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    bool operator==(const CellRect&) const = default;
};

enum class ScrollDirection { Up, Down };

class ScreenView {
public:
    virtual ~ScreenView() = default;

    // Cells changed outside a batch: redraw them soon.
    virtual void invalidateCells(const CellRect&) {}
    // Everything changed (colours, font, size): redraw the whole window.
    virtual void invalidateAll() {}
    // A batch changed something: repaint once, drawing the dirty spans.
    virtual void requestRepaint() {}
    // Shift the pixels of the band by one line height; the row that comes
    // free is marked dirty by the model separately.
    virtual void scrollCells(const CellRect& /*band*/, ScrollDirection) {}

    // The caret. Hide and show arrive balanced: the model nests them and
    // passes on only the outermost pair.
    virtual void hideCaret() {}
    virtual void showCaret() {}
    virtual void placeCaret(int /*row*/, int /*column*/) {}

    virtual void beep() {}
};

}  // namespace kov::gc
