/*
 * Draws text buffers in their screen windows and moves a window as the editing location moves.
 * Rows come from the buffer's records, shifted by leftOffset and with the select range
 * highlighted, and each drawing pass updates filledRows and bottomLine. A vertical move is worked
 * out by planMove, which splits it into cursor rows inside the scrolling margins and window scroll
 * and decides whether to redraw. showMove then sets topLine and cursorRow and scrolls or draws.
 * checkHorizontalShift comes next and placeCursor last, so the caret uses the final topLine,
 * cursorRow and leftOffset.
 */
#include "nib/engine/display/buffer_view.h"

#include <algorithm>
#include <span>

#include "nib/engine/editing_location.h"
#include "nib/engine/navigation.h"

namespace nib {

namespace {

// An offset past the end gives an empty span rather than reading out of range.
std::span<const std::uint8_t> textOf(const Record& record, std::size_t from = 0) {
    const std::string_view text = record.view();
    from = std::min(from, text.size());
    return {reinterpret_cast<const std::uint8_t*>(text.data()) + from, text.size() - from};
}

// The part of line `line` inside the select range, as offsets of the text
// shown from leftOffset on.
Highlight selectedPart(TextBuffer& buffer, LineNumber line, const Record& record) {
    if (buffer.selectLine == 0) return {};
    const BufferPlace place = placeOf(buffer);
    LineNumber l1 = buffer.selectLine, l2 = buffer.currentLine;
    std::size_t o1 = buffer.selectOffset, o2 = place.offset;
    if (l1 > l2 || (l1 == l2 && o1 > o2)) {
        std::swap(l1, l2);
        std::swap(o1, o2);
    }
    if (line < l1 || line > l2) return {};
    const std::size_t begin = line == l1 ? o1 : 0;
    const std::size_t end = line == l2 ? o2 : record.length;
    const std::size_t shift = buffer.leftOffset;
    return {begin > shift ? begin - shift : 0, end > shift ? end - shift : 0};
}

// Draws row `row` of the buffer's window (the record of line topLine + row - 1).
void drawRow(EditorDisplay& display, TextBuffer& buffer, LineNumber row) {
    ScreenManager& screen = display.screen();
    // If the window cannot be selected or the cursor cannot be put on the row, the row is left as
    // it was.
    if (screen.selectWindow(buffer.window, &buffer) != kov::kSuccess) return;
    if (screen.moveCursor(row, 1) != kov::kSuccess) return;
    const LineNumber line = buffer.topLine + row - 1;
    const Record* record = recordAtLine(buffer, line);
    if (record == nullptr) {
        // Rows past the last record are drawn empty.
        screen.writeLine({});
        return;
    }
    screen.writeLine(textOf(*record, buffer.leftOffset), selectedPart(buffer, line, *record));
}

// filledRows and bottomLine after drawing: the rows that hold records.
void countFilledRows(TextBuffer& buffer) {
    // With lineCount 100, topLine 95 and 20 rows, 6 rows are filled and bottomLine is 100. With
    // topLine past the end, 0 rows are filled and bottomLine equals topLine.
    buffer.filledRows = std::clamp<LineNumber>(buffer.lineCount - buffer.topLine + 1, 0, buffer.windowLines);
    buffer.bottomLine = buffer.topLine + std::max<LineNumber>(buffer.filledRows, 1) - 1;
}

void drawRows(EditorDisplay& display, TextBuffer& buffer, LineNumber first, LineNumber last) {
    for (LineNumber row = first; row <= last; ++row) drawRow(display, buffer, row);
    countFilledRows(buffer);
}

bool shown(EditorDisplay& display, const TextBuffer& buffer) {
    return buffer.window >= 0 && display.screen().window(buffer.window) != nullptr;
}

}  // namespace

void setScrollMargins(TextBuffer& buffer, int margin) {
    const LineNumber lines = buffer.windowLines;
    if (margin < 0) {
        // Default for 24 lines: 24 * 17 / 100 = 4, so scrollTop is 4 and scrollBottom is 21.
        buffer.scrollTop = std::max<LineNumber>(lines * 17 / 100, 1);
        buffer.scrollBottom = lines - buffer.scrollTop + 1;
    } else {
        // A margin of 3 on 24 lines gives 3 and 22. A margin bigger than the window clamps top to
        // the line count and bottom to at least 1.
        buffer.scrollTop = std::min<LineNumber>(margin, lines);
        buffer.scrollBottom = std::max<LineNumber>(lines - margin + 1, 1);
    }
    buffer.scrollBottom = std::min(buffer.scrollBottom, lines);
}

void fitBufferToWindow(EditorDisplay& display, TextBuffer& buffer) {
    const ScreenWindow* w = display.screen().window(buffer.window);
    if (w == nullptr) return;
    buffer.windowLines = w->textRows;
    buffer.windowColumns = w->textColumns;
    setScrollMargins(buffer, -1);
    const bool fullWidth = w->left == 1 && w->right == display.screen().columns();
    // Only a window across the whole screen gets a half height. Otherwise it is 0, and every
    // downward scroll of one row or more redraws.
    buffer.halfHeight = fullWidth ? buffer.windowLines / 2 : 0;
    // The current line keeps its row when it is still inside the new size; otherwise it goes to
    // the nearest edge, and topLine is set to match.
    buffer.cursorRow = std::clamp<LineNumber>(buffer.currentLine - buffer.topLine + 1, 1, buffer.windowLines);
    buffer.topLine = std::max<LineNumber>(buffer.currentLine - buffer.cursorRow + 1, 1);
}

void redrawBuffer(EditorDisplay& display, TextBuffer& buffer) {
    if (!shown(display, buffer)) return;
    drawRows(display, buffer, 1, buffer.windowLines);
    placeCursor(display);
}

void redrawLine(EditorDisplay& display, TextBuffer& buffer, LineNumber line) {
    if (!shown(display, buffer)) return;
    const LineNumber row = line - buffer.topLine + 1;
    if (row < 1 || row > buffer.windowLines) return;
    drawRow(display, buffer, row);
    countFilledRows(buffer);
    placeCursor(display);
}

void redrawFrom(EditorDisplay& display, TextBuffer& buffer, LineNumber line) {
    if (!shown(display, buffer)) return;
    const LineNumber row = std::max<LineNumber>(line - buffer.topLine + 1, 1);
    if (row > buffer.windowLines) return;
    drawRows(display, buffer, row, buffer.windowLines);
    placeCursor(display);
}

void placeCursor(EditorDisplay& display) {
    const EditingLocation& here = location();
    if (here.buffer == nullptr || here.record == nullptr) return;
    TextBuffer& buffer = *here.buffer;
    ScreenManager& screen = display.screen();
    if (screen.selectWindow(buffer.window, &buffer) != kov::kSuccess) return;
    // The column the offset is shown at: tabs and control characters before
    // it take their display width.
    int column = 1;
    // When the offset is left of the shift, the caret goes to column 1.
    if (here.offset >= buffer.leftOffset) {
        const auto text = textOf(*here.record).subspan(buffer.leftOffset, here.offset - buffer.leftOffset);
        column = screen.displayWidth(text, 1) + 1;
    }
    screen.moveCursor(buffer.cursorRow, column);
}

namespace {

// Where the window goes when the location moves from line `from` (shown on
// the cursor row) to line `target`.
struct WindowMove {
    LineNumber top = 1;
    bool redraw = false;
};

// n is split into k rows the cursor moves inside its margins and s rows the window scrolls. Going
// up, the cursor can rise to row scrollTop + 1: with cursorRow 10, scrollTop 4 and n = -8, k = 5
// and s = 3. With topLine 2 only 1 row can scroll.
WindowMove planMove(TextBuffer& b, LineNumber from, LineNumber target, MoveFlags flags) {
    const LineNumber n = target - from;
    LineNumber k = 0, s = 0;
    if (n < 0) {
        k = flags.noMargin ? 0 : std::min<LineNumber>(-n, std::max<LineNumber>(0, b.cursorRow - b.scrollTop - 1));
        s = -n - k;
        if (b.topLine - s < 1) s = b.topLine - 1;  // what cannot be scrolled moves the cursor
    } else if (n > 0) {
        k = flags.noMargin ? 0 : std::min<LineNumber>(n, std::max<LineNumber>(0, b.scrollBottom - b.cursorRow - 1));
        s = n - k;
        if (s > 0 && s < kReadAheadLimit) {
            // Read the records the scroll brings in; near the end of the
            // buffer the cursor moves on instead of scrolling past it.
            const LineNumber needed = b.topLine + b.windowLines - 1 + s;
            if (recordAtLine(b, needed) == nullptr) {
                const LineNumber end = lastRecord(b).lines;
                s = std::max<LineNumber>(0, s - (needed - end));
            }
        }
    }
    // A scroll beyond the threshold redraws: half the window normally, a whole window for page
    // moves.
    const LineNumber threshold = flags.page ? b.windowLines : b.halfHeight;
    WindowMove move{n < 0 ? b.topLine - s : b.topLine + s, s > threshold};
    // The row a redraw puts the target on: the margin (row 1 at least, as a
    // margin of 0 lets the cursor reach the edge), or the cursor's own row.
    const LineNumber landing = std::clamp<LineNumber>(flags.noMargin ? b.cursorRow : b.scrollTop, 1, b.windowLines);
    // A redrawn downward move puts the target on the landing row instead of scrolling it in.
    if (move.redraw && n > 0) move.top = target - landing + 1;
    move.top = std::max<LineNumber>(move.top, 1);
    if (target - move.top + 1 < 1 || target - move.top + 1 > b.windowLines) {
        // The target would be out of view (a window too small for its margins).
        move.top = std::max<LineNumber>(target - landing + 1, 1);
        move.redraw = true;
    }
    return move;
}

// Scrolls or redraws the window for the move; the cursor row follows.
void showMove(EditorDisplay& display, TextBuffer& b, LineNumber target, WindowMove move) {
    // topLine and cursorRow are set even when the window is hidden, so later drawing starts from
    // the right place.
    const LineNumber scrolled = move.top - b.topLine;
    b.topLine = move.top;
    b.cursorRow = target - move.top + 1;
    if (!shown(display, b)) return;
    if (move.redraw) {
        drawRows(display, b, 1, b.windowLines);
    } else if (scrolled != 0) {
        display.screen().scrollWindow(b.window, 1, b.windowLines, scrolled);
        // Only the rows the scroll brings in are drawn: the bottom rows when scrolling down, the
        // top ones when scrolling up.
        if (scrolled > 0) drawRows(display, b, b.windowLines - scrolled + 1, b.windowLines);
        else drawRows(display, b, 1, -scrolled);
    }
}

}  // namespace

LineNumber moveLines(EditorDisplay& display, LineNumber lines, MoveFlags flags) {
    EditingLocation& here = location();
    if (here.buffer == nullptr) return 0;
    TextBuffer& b = *here.buffer;
    // A target past the end becomes the last line. With no record at all, nothing moves and
    // currentLine is returned.
    LineNumber target = std::max<LineNumber>(b.currentLine + lines, 1);
    Record* record = recordAtLine(b, target);
    if (record == nullptr) {
        const LastRecord last = lastRecord(b);
        target = std::max<LineNumber>(last.lines, 1);
        record = recordAtLine(b, target);
        if (record == nullptr) return b.currentLine;
    }
    // The plan is made before the location moves, while topLine and cursorRow still show the old
    // line.
    const WindowMove move = planMove(b, b.currentLine, target, flags);
    setLocation(record, target, here.offset);
    showMove(display, b, target, move);
    checkHorizontalShift(display);
    placeCursor(display);
    return target;
}

void followLocation(EditorDisplay& display, MoveFlags flags) {
    const EditingLocation& here = location();
    if (here.buffer == nullptr || here.record == nullptr) return;
    TextBuffer& b = *here.buffer;
    // The line on the cursor row is compared with the location; the window moves only when they
    // differ.
    const LineNumber shownLine = b.topLine + b.cursorRow - 1;
    if (shownLine != b.currentLine) showMove(display, b, b.currentLine, planMove(b, shownLine, b.currentLine, flags));
    checkHorizontalShift(display);
    placeCursor(display);
}

void checkHorizontalShift(EditorDisplay& display) {
    const EditingLocation& here = location();
    if (here.buffer == nullptr || here.record == nullptr) return;
    TextBuffer& b = *here.buffer;
    if (!display.settings().autoshift) return;
    const std::uint16_t before = b.leftOffset;
    if (here.offset < b.leftOffset) {
        // Moving left past the shift shows up to 7 characters before the cursor.
        b.leftOffset = static_cast<std::uint16_t>(here.offset > 7 ? here.offset - 7 : 0);
    } else {
        const auto columnAt = [&] {
            const auto text = textOf(*here.record).subspan(b.leftOffset, here.offset - b.leftOffset);
            return display.screen().displayWidth(text, 1) + 1;
        };
        // Shifts right by steps of 8 while the cursor's column reaches the window's width. At
        // offset 100 with no tabs in 80 columns, it stops at leftOffset 24, column 77.
        while (here.offset >= b.leftOffset && columnAt() >= b.windowColumns && b.leftOffset + kShiftStep <= here.offset)
            b.leftOffset = static_cast<std::uint16_t>(b.leftOffset + kShiftStep);
    }
    if (b.leftOffset != before) redrawBuffer(display, b);
}

void shiftToColumn(EditorDisplay& display, TextBuffer& buffer, int column) {
    // Columns are clamped to 1..kMaximumShiftColumn, and leftOffset is one less: column 0 or 1
    // gives 0.
    buffer.leftOffset = static_cast<std::uint16_t>(std::min(std::max(column, 1), kMaximumShiftColumn) - 1);
    redrawBuffer(display, buffer);
}

}  // namespace nib
