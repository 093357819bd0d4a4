/*
 * Connects the emulation's screen to the shared cell widget. paintCells turns the widget's cell
 * area into the viewer's rectangle and passes each text run to the widget's painter with Qt
 * colours. The caret shows only when the driver wants it and the view is on the live screen, so
 * both showCaret and showScrollback recompute it.
 */
#include "kovgc/platform/terminal_cells.h"

#include <QApplication>
#include <algorithm>

#include "kovgc/emulation/screen_painter.h"

namespace kov::gui {

namespace {

QColor qtColour(gc::Rgb colour) {
    // Components 0, 1 and 2 become QColor's red, green and blue in that order.
    return QColor(gc::componentOf(colour, 0), gc::componentOf(colour, 1), gc::componentOf(colour, 2));
}

class RunsToCells final : public gc::RunPainter {
public:
    explicit RunsToCells(cells::CellPainter& painter) : painter_(painter) {}
    void drawRun(const gc::TextRun& run) override {
        painter_.drawRun(run.row, run.column, run.chars, run.text, qtColour(run.foreground), qtColour(run.background));
    }

private:
    cells::CellPainter& painter_;
};

}  // namespace

void TerminalCells::paintCells(const cells::CellArea& area, cells::CellPainter& painter) {
    // Nothing is painted until setViewer has been called.
    if (viewer_ == nullptr) return;
    RunsToCells runs(painter);
    viewer_->paint({area.firstRow, area.lastRow, area.firstColumn, area.lastColumn}, runs);
}

void TerminalCells::showCaret(bool shown) {
    caretWanted_ = shown;
    widget_.setCaretShown(caretWanted_ && live_);
}

void TerminalCells::showScrollback(int offset, int lines) {
    // An offset of 0 is the live screen; any other offset hides the caret until the view returns.
    live_ = offset == 0;
    widget_.setCaretShown(caretWanted_ && live_);
    if (onScrollback) onScrollback(offset, lines);
}

void TerminalCells::updateCells(const gc::CellRect& cells) {
    widget_.updateCells({cells.firstRow, cells.lastRow, cells.firstColumn, cells.lastColumn});
}

void TerminalCells::beep() { QApplication::beep(); }

gc::FontMetrics TerminalCells::measure(const gc::FontRequest& request) {
    // The request is returned as it is, clamped to at least 1 pixel each way.
    return {std::max(request.height, 1), std::max(request.width, 1)};
}

}  // namespace kov::gui
