// The terminal's screen model shown in the shared cell widget: the widget
// paints from the model's runs, the driver's repaints and caret reach the
// widget, and fonts are "measured" as exactly the cells asked for (the
// widget fits its font into whatever cell it is given).
#pragma once

#include "common/cell_widget/cell_widget.h"
#include "kovgc/emulation/font_fitting.h"
#include "kovgc/emulation/screen_model.h"
#include "kovgc/session/repaint_collector.h"

namespace kov::gui {

class TerminalCells final : public cells::CellSource, public TerminalSurface, public gc::FontMeasure {
public:
    explicit TerminalCells(cells::CellWidget& widget) : widget_(widget) { widget.setSource(this); }

    void setModel(const gc::ScreenModel* model) { model_ = model; }

    // CellSource
    void paintCells(const cells::CellArea& area, cells::CellPainter& painter) override;
    // TerminalSurface
    void updateCells(const gc::CellRect& cells) override;
    void updateAll() override { widget_.update(); }
    void placeCaret(int row, int column) override { widget_.setCaret(row, column); }
    void showCaret(bool shown) override { widget_.setCaretShown(shown); }
    void beep() override;
    // FontMeasure
    gc::FontMetrics measure(const gc::FontRequest& request) override;

private:
    cells::CellWidget& widget_;
    const gc::ScreenModel* model_ = nullptr;
};

}  // namespace kov::gui
