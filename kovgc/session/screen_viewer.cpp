/*
 * Holds the scrollback, the view over it and the selection; moving the view repaints the whole
 * window and reports the scroll position, while the tick calls report to catch newly kept lines
 * and screen switches.
 */
#include "kovgc/session/screen_viewer.h"

#include "kovgc/emulation/view_painter.h"

namespace kov {

ScreenViewer::ScreenViewer(gc::ScreenModel& model, TerminalSurface& surface)
    : model_(model), surface_(surface), view_(model, scrollback_) {
    model.setScrolledOffLines(&scrollback_);
}

void ScreenViewer::redraw() {
    surface_.updateAll();
    report();
}

void ScreenViewer::scrollBack(int lines) {
    // Redraws only when scrollBack returns true, meaning the view moved.
    if (view_.scrollBack(lines)) redraw();
}

void ScreenViewer::scrollTo(int offset) {
    if (view_.scrollTo(offset)) redraw();
}

void ScreenViewer::returnToLive() { scrollTo(0); }

void ScreenViewer::beginSelection(int row, int column, gc::SelectBy unit) {
    // Points use the view's line numbers rather than window rows, so a selection stays on its text
    // when the view scrolls.
    selection_.begin(pointAt(row, column), unit);
    surface_.updateAll();
}

void ScreenViewer::extendSelection(int row, int column) {
    selection_.extendTo(pointAt(row, column));
    surface_.updateAll();
}

void ScreenViewer::clearSelection() {
    if (selection_.empty()) return;
    selection_.clear();
    surface_.updateAll();
}

void ScreenViewer::paint(const gc::CellRect& area, gc::RunPainter& painter) const {
    gc::paintView(view_, selection_, glyphText(), area, painter);
}

void ScreenViewer::report() {
    // The host switched between its main and alternate screens: a selection
    // made on one would name cells of the other.
    if (model_.alternateScreenShown() != alternateSeen_) {
        alternateSeen_ = model_.alternateScreenShown();
        clearSelection();
    }
    const int lines = scrollback_.size();
    // The starting values of -1 make the first call always report.
    if (view_.offset() == reportedOffset_ && lines == reportedLines_) return;
    reportedOffset_ = view_.offset();
    reportedLines_ = lines;
    surface_.showScrollback(view_.offset(), lines);
}

}  // namespace kov
