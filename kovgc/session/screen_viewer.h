// What the window shows of the screen: the live screen or the scrollback
// above it, and the mouse selection over either. The window asks it to
// paint, to move the view and to select; it tells the window (the
// TerminalSurface) when the picture or the scroll bar must change. What
// the cells hold (code page 437 glyphs, or code points) decides what text a
// selection copies.
#pragma once

#include <string>

#include "kovgc/emulation/screen_model.h"
#include "kovgc/emulation/screen_painter.h"
#include "kovgc/emulation/scrollback_view.h"
#include "kovgc/emulation/selection.h"
#include "kovgc/session/window_seam.h"

namespace kov {

class ScreenViewer {
public:
    // Lines that scroll off the model's whole screen are kept from now on.
    ScreenViewer(gc::ScreenModel& model, TerminalSurface& surface);
    ScreenViewer(const ScreenViewer&) = delete;
    ScreenViewer& operator=(const ScreenViewer&) = delete;

    gc::Scrollback& scrollback() { return scrollback_; }
    const gc::ScrollbackView& view() const { return view_; }

    // The character each cell shows: gc::cp437Text (the default) or gc::unicodeText.
    void setGlyphText(gc::GlyphText text) { glyphText_ = text; }
    gc::GlyphText glyphText() const { return glyphText_; }

    // --- the view: positive lines go back into the scrollback.
    void scrollBack(int lines);
    void scrollTo(int offset);
    void returnToLive();

    // --- the selection, at window rows and columns.
    void beginSelection(int row, int column, gc::SelectBy unit);
    void extendSelection(int row, int column);
    void clearSelection();
    bool hasSelection() const { return !selection_.empty(); }
    std::u32string selectedText() const { return selection_.text(view_, glyphText()); }

    // The window's cells, as the view shows them.
    void paint(const gc::CellRect& area, gc::RunPainter& painter) const;
    // Once a tick: tells the window where the view is when that changed
    // (lines kept, or the view moved).
    void report();

private:
    gc::CellPoint pointAt(int row, int column) const { return {view_.numberAtRow(row), column}; }
    void redraw();

    const gc::ScreenModel& model_;
    TerminalSurface& surface_;
    gc::Scrollback scrollback_;
    gc::ScrollbackView view_;
    gc::Selection selection_;
    bool alternateSeen_ = false;
    gc::GlyphText glyphText_ = gc::cp437Text;
    int reportedOffset_ = -1;
    int reportedLines_ = -1;
};

}  // namespace kov
