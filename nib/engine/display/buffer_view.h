// A text buffer shown in its window: the window's bookkeeping in the buffer
// (lines, columns, scrolling margins, half height), drawing rows from the
// records, moving the editing location up and down with scrolling or a
// redraw, and the horizontal shift.
#pragma once

#include "nib/engine/display/editor_display.h"
#include "nib/engine/text_buffer.h"

namespace nib {

// Scrolling a window further than this many rows at once (downwards) does
// not read the records ahead; the window is redrawn instead.
inline constexpr LineNumber kReadAheadLimit = 89;
// The horizontal shift moves in steps of this many columns.
inline constexpr int kShiftStep = 8;
inline constexpr int kMaximumShiftColumn = 32700;

// Takes the size of the buffer's window into the buffer: windowLines,
// windowColumns, the default margins and halfHeight.
void fitBufferToWindow(EditorDisplay& display, TextBuffer& buffer);

// Scrolling margins: a margin m keeps the cursor m rows from the top and
// bottom; a negative m chooses the default (17 % of the lines, at least 1).
void setScrollMargins(TextBuffer& buffer, int margin);

// Draws every row of the buffer's window from topLine on.
void redrawBuffer(EditorDisplay& display, TextBuffer& buffer);
// Draws the row of `line` when it is in view.
void redrawLine(EditorDisplay& display, TextBuffer& buffer, LineNumber line);
// Draws the rows from `line` (or the top, if above it) to the bottom.
void redrawFrom(EditorDisplay& display, TextBuffer& buffer, LineNumber line);

// Puts the caret at the editing location in the current buffer's window.
void placeCursor(EditorDisplay& display);

struct MoveFlags {
    bool noMargin = false;  // keep the cursor on its row; scroll instead
    bool page = false;      // a page move: redraw only beyond a whole window
};

// Moves the editing location `lines` lines down (up when negative) in the
// current buffer, scrolling or redrawing its window, and places the cursor.
// The move stops at line 1 and at the last line. Returns the line reached.
LineNumber moveLines(EditorDisplay& display, LineNumber lines, MoveFlags flags = {});

// After the editing location was moved some other way (a search, a jump,
// a character move across lines): the window follows from the line its
// cursor row shows, scrolling or redrawing as a move of that many lines
// does, and the cursor is placed.
void followLocation(EditorDisplay& display, MoveFlags flags = {});

// With "Autoshift:" on, shifts the current buffer's window sideways until
// the cursor is in view; redraws when the shift changed.
void checkHorizontalShift(EditorDisplay& display);
// The explicit shift: the window's first column shows column `column`.
void shiftToColumn(EditorDisplay& display, TextBuffer& buffer, int column);

}  // namespace nib
