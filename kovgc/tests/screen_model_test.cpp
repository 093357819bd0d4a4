// The screen model: writes, cursor, clears, scrolls, dirty spans, batches
// and the caret, seen through a recording window.
#include <gtest/gtest.h>

#include <algorithm>

#include "kovgc/emulation/screen_model.h"
#include "kovgc/tests/screen_test_fakes.h"

namespace kov::gc {
namespace {

using testing::RecordingView;
using testing::rowText;
using testing::writeText;
using Events = std::vector<std::string>;

// An attribute byte picks colours by nibble (see the test near the end): the low nibble indexes
// the foreground and the high nibble the background, so 0x1C is kRed on kBlue and the default 0x07
// is kGrey on kBlack.
constexpr Rgb kRed = kDefaultColours[12];
constexpr Rgb kGreen = kDefaultColours[10];
constexpr Rgb kBlue = kDefaultColours[1];
constexpr Rgb kGrey = kDefaultColours[7];
constexpr Rgb kBlack = kDefaultColours[0];

// Writes `text` at (row, column) in the colours of `attribute`.
void put(ScreenModel& model, int row, int column, std::string_view text, std::uint8_t attribute = 0x07) {
    // The attribute is set before writing so every written cell takes its colours, and it stays in
    // force after the call. The cursor ends just past the text, or on column 299 when the write
    // was cut.
    model.setAttribute(attribute);
    model.moveCursor(row, column);
    writeText(model, text);
}

// Row i of rows 0..count-1 starts with the letter 'A' + i.
void letterRows(ScreenModel& model, int count) {
    // Each row gets a single letter in column 0 and attribute 0x07, leaving the rest of the row as
    // it was.
    for (int row = 0; row < count; ++row) put(model, row, 0, std::string(1, static_cast<char>('A' + row)));
}

// Reads column 0 of each screen row through lineAtRow, so after a scroll the string shows where
// lines went; a blank row gives ' '.
std::string firstLetters(const ScreenModel& model, int rows) {
    std::string out;
    for (int row = 0; row < rows; ++row) out += static_cast<char>(model.lineAtRow(row).chars[0]);
    return out;
}

// Sorts a copy: only a permutation of 0..kLineBuffers-1 sorts to the identity, so a duplicated or
// out-of-range entry fails.
bool rowMapIsPermutation(const ScreenModel& model) {
    auto map = model.rowMap();
    std::sort(map.begin(), map.end());
    for (int i = 0; i < kLineBuffers; ++i)
        if (map[i] != i) return false;
    return true;
}

class ScreenModelTest : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so the view exists when the model is
    // pointed at it.
    ScreenModelTest() { model.setView(&view); }

    RecordingView view;
    ScreenModel model;
};

TEST_F(ScreenModelTest, StartsBlankInAttribute07) {
    // Row 29 and cell 299 are the last buffer row and cell, as the clamping cases below show.
    const LineBuffer& line = model.lineAtRow(29);
    EXPECT_EQ(std::count(line.chars.begin(), line.chars.end(), kBlank), kLineCells);
    EXPECT_EQ(line.foreground[299], kGrey);
    EXPECT_EQ(line.background[0], kBlack);
    EXPECT_EQ(model.attribute(), 0x07);
}

TEST_F(ScreenModelTest, WritesAreCutAtColumn300) {
    struct Case {
        int column;
        int length;
        int stored;
        int cursorAfter;
    } cases[] = {
        {295, 10, 5, 299},  // only five cells are left
        {296, 4, 4, 299},   // ends exactly on the last cell
        {299, 3, 1, 299},   // the last cell takes the first character
        {0, 7, 7, 7},
        {100, 1000, 200, 299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        model.clearScreen();
        put(model, 4, c.column, std::string(c.length, 'x'));
        const LineBuffer& line = model.lineAtRow(4);
        EXPECT_EQ(std::count(line.chars.begin(), line.chars.end(), 'x'), c.stored);
        // The last cell holds an 'x' only when column + length reaches 300.
        EXPECT_EQ(line.chars[kLineCells - 1], c.column + c.length >= kLineCells ? 'x' : ' ');
        EXPECT_EQ(model.cursorColumn(), c.cursorAfter);
        EXPECT_EQ(rowText(model, 5, 0, kLineCells), std::string(kLineCells, ' '));  // nothing spills over
    }
}

TEST_F(ScreenModelTest, WriteUsesTheCurrentColoursAndInvalidatesItsCells) {
    put(model, 2, 5, "abc", 0x1C);  // blue background, bright red foreground
    const LineBuffer& line = model.lineAtRow(2);
    EXPECT_EQ(rowText(model, 2, 5, 3), "abc");
    EXPECT_EQ(line.foreground[5], kRed);
    EXPECT_EQ(line.background[7], kBlue);
    EXPECT_EQ(line.foreground[8], kGrey);
    const Events tail(view.events.end() - 4, view.events.end());
    // One write is framed by a caret hide and show and invalidates exactly its cells (row 2,
    // columns 5 to 7) before the caret is placed after them.
    EXPECT_EQ(tail, (Events{"hide caret", "invalidate 2-2 5-7", "show caret", "caret 2,8"}));
}

TEST_F(ScreenModelTest, CursorPositionsAreHeldInsideTheBuffers) {
    struct Case {
        int row, column, expectRow, expectColumn;
    } cases[] = {
        {10, 20, 10, 20}, {-5, -1, 0, 0}, {40, 400, 29, 299}, {29, 299, 29, 299}, {-100000, 100000, 0, 299},
    };
    for (const Case& c : cases) {
        model.moveCursor(c.row, c.column);
        EXPECT_EQ(model.cursorRow(), c.expectRow) << c.row;
        EXPECT_EQ(model.cursorColumn(), c.expectColumn) << c.column;
    }
}

TEST_F(ScreenModelTest, MoveCursorRedrawsAroundTheOldPosition) {
    model.moveCursor(3, 0);
    model.moveCursor(7, 9);
    EXPECT_EQ(view.events.back(), "caret 7,9");
    // Each move invalidates two cells at the position left behind: (0,0) for the first move, (3,0)
    // for the second.
    EXPECT_EQ(view.drawing(), (Events{"invalidate 0-0 0-1", "invalidate 3-3 0-1"}));
}

TEST_F(ScreenModelTest, CarriageReturnAndBackspaceStopAtColumn0) {
    model.moveCursor(1, 1);
    model.backspace();
    model.backspace();
    EXPECT_EQ(model.cursorColumn(), 0);
    model.moveCursor(1, 50);
    model.carriageReturn();
    EXPECT_EQ(model.cursorColumn(), 0);
}

TEST_F(ScreenModelTest, LineFeedScrollsOnlyOnTheLastScreenRow) {
    model.setScreenSize(30, 80);
    letterRows(model, 30);
    model.moveCursor(24, 0);
    // Only the last row of the screen scrolls. Here row 24 just steps down.
    model.lineFeed();  // row 25 of a 30-row window moves on
    EXPECT_EQ(model.cursorRow(), 25);
    EXPECT_EQ(firstLetters(model, 2), "AB");

    model.moveCursor(29, 0);
    model.lineFeed();  // the last row scrolls
    EXPECT_EQ(model.cursorRow(), 29);
    EXPECT_EQ(firstLetters(model, 2), "BC");
    EXPECT_EQ(rowText(model, 29, 0, 1), " ");
}

TEST_F(ScreenModelTest, LineFeedBelowAShrunkScreenStopsAtRow29) {
    model.setScreenSize(25, 80);
    letterRows(model, 25);
    // The cursor sits below a 25-row screen. A line feed there neither scrolls the screen nor
    // leaves row 29.
    model.moveCursor(29, 0);
    model.lineFeed();
    EXPECT_EQ(model.cursorRow(), 29);
    EXPECT_EQ(firstLetters(model, 1), "A");
}

TEST(ScreenModelScroll, ScrollsRotateTheRowMap) {
    struct Case {
        const char* name;
        bool up;
        int first, last;
        const char* letters;  // rows 0..9 afterwards
    } cases[] = {
        {"whole screen up", true, 0, 9, "BCDEFGHIJ "},
        {"region up", true, 2, 5, "ABDEF GHIJ"},
        {"region down", false, 2, 5, "AB CDEGHIJ"},
        {"one row", true, 7, 7, "ABCDEFG IJ"},
        {"reversed range", true, 5, 2, "ABCDEFGHIJ"},
        {"range clamped at the top", false, -3, 3, " ABCEFGHIJ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No view is set on this model, so scrolls are checked without a window.
        ScreenModel model;
        model.setScreenSize(10, 80);
        letterRows(model, 10);
        if (c.up)
            model.scrollUp(c.first, c.last);
        else
            model.scrollDown(c.first, c.last);
        EXPECT_EQ(firstLetters(model, 10), c.letters);
        EXPECT_TRUE(rowMapIsPermutation(model));
    }
}

TEST_F(ScreenModelTest, ScrollShiftsPixelsThenRedrawsTheFreedRow) {
    model.setScreenSize(25, 80);
    model.scrollScreenUp();
    // The pixel scroll and the freed row's invalidation span all 300 cells even though the screen
    // is 80 columns wide.
    EXPECT_EQ(view.drawing(), (Events{"scroll up 0-24 0-299", "invalidate 24-24 0-299"}));
    view.events.clear();
    model.scrollDown(3, 9);
    EXPECT_EQ(view.drawing(), (Events{"scroll down 3-9 0-299", "invalidate 3-3 0-299"}));
}

// The row that comes free is blank in the current background; foreground
// colours stay, both when scrolling up and down (so an inserted line never
// shows the background of a line that scrolled away).
TEST_F(ScreenModelTest, FreedRowTakesTheCurrentBackgroundAndKeepsForeground) {
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        model.clearScreen();
        put(model, 0, 0, "top", 0x4A);  // red background, green foreground
        put(model, 4, 0, "end", 0x4A);
        model.setAttribute(0x10);  // blue background
        if (up)
            model.scrollUp(0, 4);
        else
            model.scrollDown(0, 4);
        // scrollUp frees the bottom row of the region and scrollDown frees the top one. Either way
        // the freed line is the one that scrolled away, rotated in.
        const int freed = up ? 4 : 0;
        const LineBuffer& line = model.lineAtRow(freed);
        EXPECT_EQ(rowText(model, freed, 0, 3), "   ");
        EXPECT_EQ(line.background[1], kBlue);
        EXPECT_EQ(line.foreground[1], kGreen);  // the top/end row's foreground rotated in
        // Column 5 was never written, so it keeps the default foreground.
        EXPECT_EQ(line.foreground[5], kGrey);
    }
}

TEST_F(ScreenModelTest, InsertAndDeleteLineWorkFromTheCursorToTheLastScreenRow) {
    model.setScreenSize(6, 80);
    letterRows(model, 6);
    model.moveCursor(2, 7);
    model.insertLine();
    // After insertLine at row 2, C..E shift down within the 6-row screen and F drops off.
    EXPECT_EQ(firstLetters(model, 7), "AB CDE ");  // F left; row 6, below the screen, untouched
    model.deleteLine();
    model.deleteLine();
    // Each deleteLine at row 2 pulls the rows below up and blanks the last screen row: A B _ C D E
    // becomes A B C D E _, then A B D E _ _.
    EXPECT_EQ(firstLetters(model, 6), "ABDE  ");
    EXPECT_EQ(model.cursorRow(), 2);
    EXPECT_EQ(model.cursorColumn(), 7);
}

TEST_F(ScreenModelTest, RectangleScrollsKeepForegroundColoursInPlace) {
    put(model, 3, 5, "X", 0x0C);  // red X
    put(model, 4, 5, "Y", 0x1A);  // green Y on blue
    put(model, 4, 6, "Z", 0x1A);  // outside the rectangle
    model.setAttribute(0x07);
    view.events.clear();
    // The rectangle is rows 3..4 at column 5 only. Characters and backgrounds move, foregrounds
    // stay with the cell, and the vacated cell is blank.
    model.scrollRectangleUp(3, 4, 5, 5);
    const LineBuffer& upper = model.lineAtRow(3);
    const LineBuffer& lower = model.lineAtRow(4);
    EXPECT_EQ(upper.chars[5], 'Y');
    EXPECT_EQ(upper.foreground[5], kRed);  // the new cell's foreground
    EXPECT_EQ(upper.background[5], kBlue);  // the background moved with the character
    EXPECT_EQ(lower.chars[5], ' ');
    EXPECT_EQ(lower.foreground[5], kGreen);
    EXPECT_EQ(lower.chars[6], 'Z');
    EXPECT_EQ(view.drawing(), (Events{"scroll up 3-4 5-5", "invalidate 3-4 5-5"}));

    // This time columns 5..6 move down: Y returns to row 4 and the blanks of row 3 come down over
    // Z, leaving row 3 blank.
    model.scrollRectangleDown(3, 4, 5, 6);
    EXPECT_EQ(upper.chars[5], ' ');
    EXPECT_EQ(lower.chars[5], 'Y');
    EXPECT_EQ(lower.foreground[5], kGreen);
    EXPECT_EQ(lower.chars[6], ' ');  // upper's blank came down over Z
}

TEST_F(ScreenModelTest, ClearingKeepsForegroundAndLaterTextTakesCurrentColours) {
    put(model, 1, 0, "hello", 0x0A);  // green
    model.setAttribute(0x40);         // red background, black foreground
    // Clears row 1, columns 1..3. Foregrounds stay green, backgrounds take index 4 from attribute
    // 0x40, and column 0 keeps its background.
    model.clear(1, 1, 1, 3);
    const LineBuffer& line = model.lineAtRow(1);
    EXPECT_EQ(rowText(model, 1, 0, 5), "h   o");
    EXPECT_EQ(line.foreground[2], kGreen);
    EXPECT_EQ(line.background[2], kDefaultColours[4]);
    EXPECT_EQ(line.background[0], kBlack);
    model.moveCursor(1, 2);
    writeText(model, "w");
    // A later write takes the foreground of attribute 0x40, which is index 0.
    EXPECT_EQ(line.foreground[2], kBlack);
}

TEST_F(ScreenModelTest, ClearToEndOfLineWritesBlanksUpToTheLastScreenColumn) {
    model.setScreenSize(25, 80);
    put(model, 0, 0, std::string(100, 'q'), 0x0A);
    model.setAttribute(0x1C);
    model.moveCursor(0, 70);
    // Clears columns 70..79, the last on this 80-column screen. Cells 80 and beyond keep their
    // q's, hence "qq" + ten blanks + "qq" when reading columns 68..81.
    model.clearToEndOfLine();
    const LineBuffer& line = model.lineAtRow(0);
    EXPECT_EQ(rowText(model, 0, 68, 14), "qq          qq");
    // Unlike clear, these blanks take both colours of the current attribute 0x1C.
    EXPECT_EQ(line.foreground[75], kRed);  // blanks written in the current colours
    EXPECT_EQ(line.background[75], kBlue);
    EXPECT_EQ(model.cursorColumn(), 70);
}

TEST_F(ScreenModelTest, ClearToEndOfScreenAndClearScreen) {
    for (int row = 0; row < kLineBuffers; ++row) put(model, row, 0, std::string(kLineCells, '#'));
    model.moveCursor(3, 10);
    // Clears from the cursor to the end of row 3 and then every buffer row down to 29. Rows above
    // the cursor are untouched.
    model.clearToEndOfScreen();
    EXPECT_EQ(rowText(model, 3, 0, 12), "##########  ");
    EXPECT_EQ(rowText(model, 2, 0, kLineCells), std::string(kLineCells, '#'));
    EXPECT_EQ(rowText(model, 4, 0, kLineCells), std::string(kLineCells, ' '));
    EXPECT_EQ(rowText(model, 29, 0, kLineCells), std::string(kLineCells, ' '));
    model.clearScreen();
    EXPECT_EQ(rowText(model, 0, 0, kLineCells), std::string(kLineCells, ' '));
}

TEST_F(ScreenModelTest, ClearRangesAreClampedAndEmptyRangesDoNothing) {
    put(model, 0, 0, "abc");
    view.events.clear();
    // Reversed row or column ranges are empty: nothing changes and nothing is drawn.
    model.clear(2, 1, 0, 10);  // reversed rows
    model.clear(0, 0, 9, 3);   // reversed columns
    EXPECT_TRUE(view.drawing().empty());
    // Out-of-range bounds clamp to the whole buffer and give a single invalidation.
    model.clear(-5, 100, -5, 1000);
    EXPECT_EQ(view.drawing(), (Events{"invalidate 0-29 0-299"}));
    EXPECT_EQ(rowText(model, 0, 0, 3), "   ");
}

TEST_F(ScreenModelTest, ABatchWidensDirtySpansAndRepaintsOnce) {
    model.beginBatch();
    put(model, 5, 10, "abcde");
    put(model, 5, 3, "xy");
    put(model, 9, 40, "z");
    EXPECT_TRUE(view.drawing().empty());  // nothing drawn during the batch
    // "abcde" marks 10..14 and "xy" marks 3..4. Leaving the caret at (5,15) marks 15..16, so the
    // merged span is 3..16. Row 9's caret hasn't moved away, so row 9 holds only 40.
    EXPECT_EQ(model.lineAtRow(5).dirty, (DirtySpan{3, 16}));  // merged with the cells around the caret
    EXPECT_EQ(model.lineAtRow(9).dirty, (DirtySpan{40, 40}));
    EXPECT_TRUE(model.lineAtRow(6).dirty.empty());
    model.endBatch();
    // All batched changes end in one repaint request and a single caret placement.
    EXPECT_EQ(view.drawing(), (Events{"repaint"}));
    EXPECT_EQ(view.events.back(), "caret 9,41");  // placed once, at the end
    EXPECT_TRUE(model.repaintPending());
    // finishRepaint clears both the pending flag and the dirty spans.
    model.finishRepaint();
    EXPECT_FALSE(model.repaintPending());
    EXPECT_TRUE(model.lineAtRow(5).dirty.empty());
}

TEST_F(ScreenModelTest, ABatchThatChangesNothingAsksForNoRepaint) {
    model.beginBatch();
    // A carriage return at column 0 marks no cell, so the batch leaves nothing to repaint.
    model.carriageReturn();
    model.endBatch();
    EXPECT_TRUE(view.drawing().empty());
    EXPECT_FALSE(model.repaintPending());
}

TEST_F(ScreenModelTest, DirtySpansFollowTheirLinesThroughAScroll) {
    model.setScreenSize(25, 80);
    model.beginBatch();
    view.events.clear();
    writeText(model, "t");
    model.moveCursor(10, 0);
    writeText(model, "later");
    EXPECT_FALSE(model.scrolledInBatch());
    model.scrollScreenUp();
    EXPECT_TRUE(model.scrolledInBatch());
    // A line's dirty span travels with it: "later" was marked on row 10 and is on row 9 after the
    // scroll.
    EXPECT_EQ(model.lineAtRow(9).dirty, (DirtySpan{0, 4}));  // "later" moved up with its line
    EXPECT_EQ(model.lineAtRow(24).dirty, (DirtySpan{0, 299}));  // the freed row
    // The pixel shift happens at once, while the cell invalidations wait for endBatch.
    EXPECT_EQ(view.drawing(), (Events{"scroll up 0-24 0-299"}));  // pixels shift at once
    model.endBatch();
    EXPECT_FALSE(model.scrolledInBatch());
}

TEST_F(ScreenModelTest, CaretHideAndShowNest) {
    // Only the outermost hide reaches the window. The write's own hide/show pair and the first
    // show happen at depth two or one, so they are silent.
    model.hideCaret();
    model.hideCaret();
    put(model, 0, 0, "a");  // its own hide/show pair reaches nobody
    model.showCaret();
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "hide caret"), 1);
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "show caret"), 0);
    model.showCaret();
    // The surplus show does not push the depth below zero, so the next hide reaches the window
    // again.
    model.showCaret();  // one too many: ignored
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "show caret"), 1);
    model.hideCaret();
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "hide caret"), 2);
}

TEST_F(ScreenModelTest, AHiddenCursorHoldsOneNestingLevel) {
    model.setCursorShown(false);
    // Hiding the cursor twice holds a single nesting level, so one setCursorShown(true) shows the
    // caret again.
    model.setCursorShown(false);
    put(model, 0, 0, "a");
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "hide caret"), 1);
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "show caret"), 0);
    model.setCursorShown(true);
    EXPECT_EQ(view.events.back(), "show caret");
}

TEST_F(ScreenModelTest, SetAttributeLooksUpBothTables) {
    // 0xF9: low nibble 9 is the foreground and high nibble 15 the background.
    model.setAttribute(0xF9);
    EXPECT_EQ(model.currentForeground(), kDefaultColours[9]);
    EXPECT_EQ(model.currentBackground(), kDefaultColours[15]);
}

TEST_F(ScreenModelTest, TheAlternateScreenKeepsTheMainScreenAndIsDrawnWhole) {
    model.setScreenSize(3, 10);
    put(model, 0, 0, "main");
    model.beginBatch();
    // Switching screens marks every row dirty across all 300 cells, and the alternate screen
    // starts blank.
    model.showAlternateScreen(true);
    // Every row of the screen now shown waits to be drawn.
    EXPECT_EQ(model.lineAtRow(2).dirty, (DirtySpan{0, kLineCells - 1}));
    EXPECT_EQ(rowText(model, 0, 0, 4), "    ");
    put(model, 1, 0, "alt");
    // The scroll moves "alt" from row 1 to row 0, which is where it is read back at the end.
    model.scrollScreenUp();
    model.endBatch();
    model.finishRepaint();
    view.events.clear();

    model.setScreenSize(2, 5);  // the window shrinks while the alternate screen is shown
    // The main screen returns intact even though the size changed meanwhile, and the whole buffer
    // is invalidated.
    model.showAlternateScreen(false);
    EXPECT_EQ(view.drawing(), (Events{"invalidate 0-29 0-299"}));
    EXPECT_FALSE(model.alternateScreenShown());
    EXPECT_EQ(rowText(model, 0, 0, 4), "main");
    EXPECT_TRUE(rowMapIsPermutation(model));
    // Shown again, the alternate screen holds what was left on it.
    model.showAlternateScreen(true);
    EXPECT_EQ(rowText(model, 0, 0, 3), "alt");
}

}  // namespace
}  // namespace kov::gc
