// The terminal's screen shown in the shared cell widget: the widget paints
// the runs of the viewer (the live screen or the scrollback, with the
// selection), the driver's repaints and caret reach the widget (the caret
// only on the live screen), and fonts are "measured" as exactly the cells
// asked for (the widget fits its font into whatever cell it is given).
#pragma once

#include "common/cell_widget/cell_widget.h"
#include "kovgc/emulation/font_fitting.h"
#include "kovgc/emulation/screen_model.h"
#include <functional>

#include "kovgc/session/repaint_collector.h"
#include "kovgc/session/screen_viewer.h"

namespace kov::gui {

class TerminalCells final : public cells::CellSource, public TerminalSurface, public gc::FontMeasure {
public:
    explicit TerminalCells(cells::CellWidget& widget) : widget_(widget) { widget.setSource(this); }

    void setViewer(const ScreenViewer* viewer) { viewer_ = viewer; }
    // Hears where the view stands in the scrollback (for the scroll bar).
    std::function<void(int offset, int lines)> onScrollback;

    // CellSource
    void paintCells(const cells::CellArea& area, cells::CellPainter& painter) override;
    // TerminalSurface
    void updateCells(const gc::CellRect& cells) override;
    void updateAll() override { widget_.update(); }
    void placeCaret(int row, int column) override { widget_.setCaret(row, column); }
    void showCaret(bool shown) override;
    void beep() override;
    void showScrollback(int offset, int lines) override;
    // FontMeasure
    gc::FontMetrics measure(const gc::FontRequest& request) override;

private:
    cells::CellWidget& widget_;
    const ScreenViewer* viewer_ = nullptr;
    bool caretWanted_ = true;
    bool live_ = true;
};

}  // namespace kov::gui
