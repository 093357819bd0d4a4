// Between the screen model and the window: the model's invalidations and
// dirty spans are gathered during a tick and handed to the window once, at
// the tick's end, as the cells to redraw from the model. Scrolls redraw
// their band instead of shifting pixels, so the picture is always drawn
// from the model as it stands. The caret and the bell go straight through.
#pragma once

#include <optional>

#include "kovgc/emulation/screen_model.h"
#include "kovgc/emulation/screen_view.h"
#include "kovgc/session/window_seam.h"

namespace kov {

class RepaintCollector final : public gc::ScreenView {
public:
    explicit RepaintCollector(TerminalSurface& surface) : surface_(surface) {}

    void invalidateCells(const gc::CellRect& cells) override { widen(cells); }
    void invalidateAll() override { all_ = true; }
    void requestRepaint() override { spansWaiting_ = true; }
    void scrollCells(const gc::CellRect& band, gc::ScrollDirection) override { widen(band); }
    void hideCaret() override { surface_.showCaret(false); }
    void showCaret() override { surface_.showCaret(true); }
    void placeCaret(int row, int column) override { surface_.placeCaret(row, column); }
    void beep() override { surface_.beep(); }

    // Once per tick: the dirty spans join the damage, the model's spans are
    // cleared, and the window is asked for one redraw of what changed.
    void flush(gc::ScreenModel& model);

    bool damaged() const { return all_ || damage_.has_value() || spansWaiting_; }

private:
    void widen(const gc::CellRect& cells);

    TerminalSurface& surface_;
    std::optional<gc::CellRect> damage_;
    bool all_ = false;
    bool spansWaiting_ = false;
};

}  // namespace kov
