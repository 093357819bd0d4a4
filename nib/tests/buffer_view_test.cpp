/*
 * Tests how a buffer is drawn and scrolled, read back from the editor harness's screen rows, caret
 * and attributes. The cases cover control bytes and key bytes shown as text, and caret columns
 * across tabs. They also cover default and given scroll margins, vertical moves that move the
 * cursor, scroll or redraw, and windows that follow a jumped location. Autoshift, explicit shift
 * and the reversed select range are tested too. Each case sets lines and moves the location, then
 * compares the buffer's fields with what the rows show.
 */
#include "nib/engine/display/buffer_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/engine/editing_location.h"
#include "nib/engine/navigation.h"
#include "nib/tests/harness/editor_harness.h"

namespace nib {
namespace {

using testing::EditorHarness;

// Each row's text names its line number, so the expected rows can be built from the expected top
// line.
std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

TEST(BufferView, RowsShowTabsControlCharactersAndKeyNames) {
    EditorHarness editor;
    // The explicit length keeps the NUL, which a plain literal would end at.
    editor.setLines(*editor.primary, {"ab\tc", "\x01z", "\x9A", std::string("a\0b", 3), "x\x7F"});
    EXPECT_EQ(editor.row(1), "ab      c");  // the tab at column 3 is 6 blanks
    EXPECT_EQ(editor.row(2), "^Az");
    EXPECT_EQ(editor.row(3), "{Prv}");
    EXPECT_EQ(editor.row(4), "a<NUL>b");
    EXPECT_EQ(editor.row(5), "x<RUB>");
    EXPECT_EQ(editor.row(6), "");  // the end-of-buffer line
    // The message line shows the same byte in hexadecimal.
    editor.messages.showText("\x9A", 0);
    EXPECT_EQ(editor.row(25), "[9A]");
}

TEST(BufferView, CaretStandsAtTheDisplayColumnOfTheOffset) {
    EditorHarness editor;
    editor.setLines(*editor.primary, {"\tx\x01y"});
    struct Case {
        std::uint16_t offset;
        int column;
    };
    // The tab fills columns 1 to 8, so x stands at 9. The control byte at offset 2 shows as two
    // cells, 10 and 11, so y is at 12 and the end at 13.
    for (const Case c : {Case{0, 1}, Case{1, 9}, Case{2, 10}, Case{3, 12}, Case{4, 13}}) {
        setLocation(location().record, 1, c.offset);
        placeCursor(editor.display);
        EXPECT_EQ(editor.caret(), std::make_pair(1, c.column)) << c.offset;
    }
}

TEST(BufferView, DefaultAndGivenScrollingMargins) {
    struct Case {
        int lines;
        int margin;
        int top, bottom;
    };
    // Each case gives the window lines, the margin (-1 for the default), and the expected top and
    // bottom rows. With the default, 17 % of 23 rounds down to 3, so the rows are 3 and 23 - 3 + 1
    // = 21.
    const Case cases[] = {
        {23, -1, 3, 21},  // 17 % of 23
        {5, -1, 1, 5},    // at least 1
        {22, -1, 3, 20},
        {23, 4, 4, 20},
        {23, 30, 23, 1},  // a margin beyond the window
        {1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // A bare buffer needs only its window height for the margins.
        TextBuffer b;
        b.windowLines = c.lines;
        setScrollMargins(b, c.margin);
        EXPECT_EQ(b.scrollTop, c.top) << c.lines << " " << c.margin;
        EXPECT_EQ(b.scrollBottom, c.bottom) << c.lines << " " << c.margin;
    }
}

// Moves from line 1 of a 100-line buffer in a 23-row window (margins 3 and
// 21, half height 11): the cursor moves down to row 20, then the window
// scrolls; beyond half a window it is redrawn with the line on row 3.
TEST(BufferView, MovingDownMovesTheCursorThenScrollsThenRedraws) {
    struct Case {
        std::vector<int> moves;
        bool page;
        int line, topLine, cursorRow;
    };
    const Case cases[] = {
        {{19}, false, 20, 1, 20},
        {{19, 1}, false, 21, 2, 20},
        {{30}, false, 31, 12, 20},     // scrolls 11 rows
        {{31}, false, 32, 30, 3},      // 12 rows: redrawn at the margin
        {{31}, true, 32, 13, 20},      // a page move scrolls up to 23 rows
        {{200}, false, 101, 99, 3},    // stops at the end-of-buffer line
        {{50, -10}, false, 41, 39, 3}, // up: row 3 is the margin, so it scrolls
        {{50, -5}, false, 46, 44, 3},
        {{10, -4}, false, 7, 1, 7},
        {{10, -40}, false, 1, 1, 1},   // stops at line 1
    };
    for (const Case& c : cases) {
        EditorHarness editor;
        editor.setLines(*editor.primary, numberedLines(100));
        // The page flag applies to every move of the case.
        for (int n : c.moves) moveLines(editor.display, n, {.page = c.page});
        const TextBuffer& b = *editor.primary;
        SCOPED_TRACE(c.line);
        EXPECT_EQ(b.currentLine, c.line);
        EXPECT_EQ(b.topLine, c.topLine);
        EXPECT_EQ(b.cursorRow, c.cursorRow);
        EXPECT_EQ(location().record, recordAtLine(c.line));
        EXPECT_EQ(editor.row(1), "line " + std::to_string(c.topLine));
        EXPECT_EQ(editor.row(c.cursorRow), c.line == 101 ? "" : "line " + std::to_string(c.line));
        EXPECT_EQ(editor.caret().first, c.cursorRow);
    }
}

TEST(BufferView, TheWindowFollowsALocationMovedElsewhere) {
    struct Case {
        int jumpTo;
        int topLine, cursorRow;
    };
    // The cases run in order on one editor, each starting from the window the previous case left.
    const Case cases[] = {
        {60, 58, 3},   // far down: redrawn at the margin
        {55, 53, 3},   // 5 up from there: scrolled
        {57, 53, 5},   // within the margins: the cursor moves
        {1, 1, 1},
    };
    EditorHarness editor;
    editor.setLines(*editor.primary, numberedLines(100));
    for (const Case& c : cases) {
        setLocation(recordAtLine(c.jumpTo), c.jumpTo, 0);
        followLocation(editor.display);
        EXPECT_EQ(editor.primary->topLine, c.topLine) << c.jumpTo;
        EXPECT_EQ(editor.primary->cursorRow, c.cursorRow) << c.jumpTo;
        EXPECT_EQ(editor.row(c.cursorRow), "line " + std::to_string(c.jumpTo));
        EXPECT_EQ(editor.caret().first, c.cursorRow);
    }
}

TEST(BufferView, AMarginOfZeroRedrawsWithTheLineOnTheFirstRow) {
    EditorHarness editor;
    editor.setLines(*editor.primary, numberedLines(100));
    setScrollMargins(*editor.primary, 0);
    moveLines(editor.display, 60);
    EXPECT_EQ(editor.primary->topLine, 61);
    EXPECT_EQ(editor.primary->cursorRow, 1);
    EXPECT_EQ(editor.row(1), "line 61");
}

TEST(BufferView, NearTheEndTheCursorMovesOnInsteadOfScrollingPastIt) {
    EditorHarness editor;
    editor.setLines(*editor.primary, numberedLines(25));  // and the end line 26
    moveLines(editor.display, 24);
    const TextBuffer& b = *editor.primary;
    EXPECT_EQ(b.currentLine, 25);
    EXPECT_EQ(b.topLine, 4);
    EXPECT_EQ(b.cursorRow, 22);
    EXPECT_EQ(b.filledRows, 23);
    EXPECT_EQ(editor.row(22), "line 25");
    EXPECT_EQ(editor.row(23), "");
}

TEST(BufferView, ScrollingDrawsTheRowsItBringsIn) {
    EditorHarness editor;
    editor.setLines(*editor.primary, numberedLines(100));
    moveLines(editor.display, 25);  // scrolls 6 rows
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(editor.row(row), "line " + std::to_string(row + 6));
    moveLines(editor.display, -22);  // up to the margin, then 6 rows back
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(editor.row(row), "line " + std::to_string(row));
}

TEST(BufferView, AutoshiftKeepsTheCursorInView) {
    EditorHarness editor;
    editor.display.settings().autoshift = true;
    editor.setLines(*editor.primary, {std::string(100, 'a') + "END"});
    struct Case {
        std::uint16_t offset;
        std::uint16_t leftOffset;
        int column;
    };
    // Each case starts from the shift the case before it left.
    const Case cases[] = {
        {78, 0, 79},
        {79, 8, 72},   // column 80 reaches the window's width
        {100, 24, 77},
        {20, 13, 8},   // left of the shift: it goes back to 7 before the offset
        {10, 3, 8},
        {3, 3, 1},
        {2, 0, 3},
    };
    for (const Case& c : cases) {
        setLocation(location().record, 1, c.offset);
        checkHorizontalShift(editor.display);
        placeCursor(editor.display);
        EXPECT_EQ(editor.primary->leftOffset, c.leftOffset) << c.offset;
        EXPECT_EQ(editor.caret().second, c.column) << c.offset;
    }
    setLocation(location().record, 1, 100);
    checkHorizontalShift(editor.display);
    // A shift of 24 leaves 100 - 24 = 76 of the a's before END.
    EXPECT_EQ(editor.row(1), std::string(76, 'a') + "END");
}

TEST(BufferView, ExplicitShiftIsHeldToItsRange) {
    EditorHarness editor;
    editor.setLines(*editor.primary, {"0123456789"});
    struct Case {
        int column;
        std::uint16_t leftOffset;
        std::string row;
    };
    // Column 5 gives a left offset of 4, so the row starts at the character 4. Negative columns
    // give 0, and a column past the line leaves an empty row.
    const Case cases[] = {{5, 4, "456789"}, {0, 0, "0123456789"}, {-3, 0, "0123456789"}, {40000, 32699, ""}};
    for (const Case& c : cases) {
        shiftToColumn(editor.display, *editor.primary, c.column);
        EXPECT_EQ(editor.primary->leftOffset, c.leftOffset);
        EXPECT_EQ(editor.row(1), c.row);
    }
}

TEST(BufferView, TheSelectRangeIsShownReversed) {
    EditorHarness editor;
    editor.setLines(*editor.primary, {"abcdef", "ghijkl"});
    editor.primary->selectLine = 1;
    editor.primary->selectOffset = 2;
    moveLines(editor.display, 1);
    setLocation(location().record, 2, 3);
    redrawBuffer(editor.display, *editor.primary);
    // The flush hands the screen to the harness window before its attributes are read.
    editor.screen.flush();
    const std::string expected[] = {"..RRRR", "RRR..."};
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 6; ++column)
            EXPECT_EQ(editor.window.attribute(row, column), expected[row - 1][column - 1] == 'R' ? 0x70 : 0x07)
                << row << "," << column;
}

}  // namespace
}  // namespace nib
