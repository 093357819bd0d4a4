/*
 * Unit tests for ScreenManager, drawn through a RecordingWindow that keeps the rows, attributes,
 * changed range and caret of the screens handed to it. Each fixture test starts from a screen
 * initialised with no options. The helpers create and line wrap the usual create, select, move and
 * write calls, and flag any error code. Rows are read back only after flush, because the recording
 * window sees nothing until a screen is handed over. The last test checks the free function that
 * turns a display width into a column count.
 */
#include "nib/engine/screen/screen_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "nib/engine/screen/screen_status.h"
#include "nib/tests/harness/recording_window.h"

namespace nib {
namespace {

using testing::RecordingWindow;

std::span<const std::uint8_t> bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class ScreenManagerTest : public ::testing::Test {
protected:
    ScreenManagerTest() { EXPECT_EQ(screen.initScreen(0), kov::kSuccess); }

    // EXPECT rather than ASSERT lets a test keep going after a refused creation.
    int create(const WindowSpec& spec, std::string_view title = {}) {
        int index = -1;
        EXPECT_EQ(screen.createWindow(spec, title, index), kov::kSuccess);
        return index;
    }
    // Writes one line on row `row` of the window.
    void line(int index, int row, const std::string& text, Highlight highlight = {}) {
        // An ASSERT failure here leaves only this helper; the calling test keeps running.
        ASSERT_EQ(screen.selectWindow(index, nullptr), kov::kSuccess);
        ASSERT_EQ(screen.moveCursor(row, 1), kov::kSuccess);
        ASSERT_EQ(screen.writeLine(bytes(text), highlight), kov::kSuccess);
    }

    RecordingWindow window;
    ScreenManager screen{window};
};

TEST_F(ScreenManagerTest, CreateRefusesBadPlacesWithTheirOwnCodes) {
    struct Case {
        WindowSpec spec;
        kov::Status expected;
    };
    // Each row breaks one rule. Top 6 above bottom 5 gives bad rows, and left 10 past right 9
    // gives bad columns. Two rows with top and bottom borders leave no text row. A 3 by 3 window
    // with all borders keeps one text cell and is accepted, and set 10 on row 25 shows that both
    // limits are inclusive.
    const Case cases[] = {
        {{11, 1, 5, 1, 80, 0}, status::kInvalidWindowSet},
        {{-1, 1, 5, 1, 80, 0}, status::kInvalidWindowSet},
        {{0, 0, 5, 1, 80, 0}, status::kInvalidRows},
        {{0, 1, 26, 1, 80, 0}, status::kInvalidRows},
        {{0, 6, 5, 1, 80, 0}, status::kInvalidRows},
        {{0, 1, 5, 0, 80, 0}, status::kInvalidColumns},
        {{0, 1, 5, 1, 81, 0}, status::kInvalidColumns},
        {{0, 1, 5, 10, 9, 0}, status::kInvalidColumns},
        {{0, 1, 2, 1, 80, border::kTop | border::kBottom}, status::kWindowTooSmall},
        {{0, 1, 5, 1, 2, border::kLeft | border::kRight}, status::kWindowTooSmall},
        {{10, 25, 25, 1, 80, 0}, kov::kSuccess},
        {{0, 1, 3, 1, 3, border::kAll}, kov::kSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        int index = -1;
        EXPECT_EQ(screen.createWindow(c.spec, {}, index), c.expected);
    }
    // Pins the numeric value of a status, so a changed constant fails here and not only in
    // callers.
    EXPECT_EQ(status::kInvalidWindowSet, 0x40040003u);
}

TEST_F(ScreenManagerTest, SlotsRunOutAfterThirtyTwoWindowsAndAFreedSlotIsReused) {
    // Slots are handed out lowest first, so the index matches the loop counter until every slot is
    // used.
    for (int i = 0; i < kWindowSlots; ++i) EXPECT_EQ(create({0, 1, 1, 1, 80, 0}), i);
    int index = -1;
    EXPECT_EQ(screen.createWindow({0, 1, 1, 1, 80, 0}, {}, index), status::kMaximumWindows);
    EXPECT_EQ(screen.deleteWindow(7, false), kov::kSuccess);
    // Slot 7 is then the only free slot, so the next creation must land there.
    EXPECT_EQ(create({0, 2, 2, 1, 80, 0}), 7);
}

TEST_F(ScreenManagerTest, BadIndexesAndCursorPositionsAreRefused) {
    WindowInfo info;
    EXPECT_EQ(screen.selectWindow(kWindowSlots, nullptr), status::kInvalidWindowIndex);
    EXPECT_EQ(screen.selectWindow(-1, nullptr), status::kInvalidWindowIndex);
    // Slot 3 is in range but empty, which has its own code, distinct from an out-of-range index.
    EXPECT_EQ(screen.selectWindow(3, nullptr), status::kUnassignedWindowIndex);
    EXPECT_EQ(screen.windowInfo(3, info), status::kUnassignedWindowIndex);
    EXPECT_EQ(screen.moveCursor(1, 1), status::kNoCurrentWindow);
    EXPECT_EQ(screen.writeText("x"), status::kNoCurrentWindow);
    const int w = create({0, 1, 3, 1, 10, 0});
    ASSERT_EQ(screen.selectWindow(w, nullptr), kov::kSuccess);
    // The window has rows 1 to 3, so row 4 and row -1 both lie outside it.
    EXPECT_EQ(screen.moveCursor(4, 1), status::kPositionOutsideWindow);
    EXPECT_EQ(screen.moveCursor(-1, 1), status::kPositionOutsideWindow);
    // A range reaching row 4 of a 3-row window is refused, and so is a scroll by zero rows.
    EXPECT_EQ(screen.scrollWindow(w, 2, 4, 1), status::kInvalidScroll);
    EXPECT_EQ(screen.scrollWindow(w, 1, 3, 0), status::kInvalidScroll);
    EXPECT_EQ(screen.initScreen(0), status::kDuplicateInitialization);
    EXPECT_EQ(status::kDuplicateInitialization, 0x1004000Cu);
}

TEST_F(ScreenManagerTest, BordersFrameTheWindowAndTheTitleGoesThroughTheHexadecimalTable) {
    // Rows 2 to 5 and columns 3 to 14 with every border leave a text area of 2 rows by 10 columns,
    // which rows 3 and 4 show between the side borders.
    const int w = create({0, 2, 5, 3, 14, border::kAll}, "T\x9A" "xyz");
    line(w, 1, "hello");
    screen.flush();
    EXPECT_EQ(window.row(1), "");
    EXPECT_EQ(window.row(2), "  \xDA\xC4T[9A]xyz\xC4\xBF");
    EXPECT_EQ(window.row(3), "  \xB3hello     \xB3");
    EXPECT_EQ(window.row(4), "  \xB3          \xB3");
    // Columns 3 to 14 are 12 positions: two corners with ten border bytes between them.
    EXPECT_EQ(window.row(5), "  \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    // A title too long for the border stops before the corner.
    ASSERT_EQ(screen.setWindowTitle(w, "0123456789ABCDEF"), kov::kSuccess);
    screen.flush();
    // The literal is split so the hexadecimal escape does not swallow the digits after it. Twelve
    // columns, less both corners and one border byte, leave 9 title characters, 0 to 8.
    EXPECT_EQ(window.row(2), "  \xDA\xC4" "012345678\xBF");
    WindowInfo info;
    ASSERT_EQ(screen.windowInfo(w, info), kov::kSuccess);
    EXPECT_EQ(info.top, 2);
    EXPECT_EQ(info.right, 14);
    EXPECT_EQ(info.borders, border::kAll);
    EXPECT_TRUE(info.created);
}

TEST_F(ScreenManagerTest, LinesShowTabsControlCharactersAndKeyNames) {
    const int w = create({0, 1, 23, 1, 80, 0});
    struct Case {
        std::string text;
        std::string row;
    };
    const Case cases[] = {
        {"ab\tc", "ab      c"},   // the tab at column 3 is 6 blank columns
        {"\tx", "        x"},
        {"\x01z", "^Az"},
        {"\x9A", "{Prv}"},
        {std::string("\0", 1), "<NUL>"},
        {"\x7F", "<RUB>"},
    };
    int row = 1;
    for (const Case& c : cases) line(w, row++, c.text);
    screen.flush();
    row = 1;
    for (const Case& c : cases) EXPECT_EQ(window.row(row++), c.row) << c.text;
    // Through the hexadecimal table (messages, prompts) the same byte is "[9A]".
    screen.displayTables().push(true);
    // Only this write uses the pushed table, and the pop comes before flush, so the table is
    // applied when the line is written, not when the screen is handed over.
    line(w, 1, "\x9A");
    screen.displayTables().pop();
    screen.flush();
    EXPECT_EQ(window.row(1), "[9A]");
}

TEST_F(ScreenManagerTest, WritingIsClippedToTheWindowAndALineClearsTheRestOfItsRow) {
    // Two one-row windows side by side, at columns 1 to 6 and 7 to 80.
    const int left = create({0, 1, 1, 1, 6, 0});
    const int right = create({0, 1, 1, 7, 80, 0});
    line(right, 1, "right");
    line(left, 1, "0123456789");
    screen.flush();
    // Ten characters are cut to the six columns of the left window and do not spill into the right
    // one.
    EXPECT_EQ(window.row(1), "012345right");
    line(left, 1, "ab");
    screen.flush();
    // The shorter line blanks columns 3 to 6 of its window instead of leaving "2345" behind.
    EXPECT_EQ(window.row(1), "ab    right");
}

TEST_F(ScreenManagerTest, ScrollingMovesRowsAndBlanksTheFreedOnes) {
    const int w = create({0, 1, 4, 1, 20, 0});
    line(w, 1, "one");
    line(w, 2, "two");
    line(w, 3, "three");
    line(w, 4, "four");
    // A count of 1 over rows 1 to 4 moves each row up one and blanks row 4.
    ASSERT_EQ(screen.scrollWindow(w, 1, 4, 1), kov::kSuccess);
    screen.flush();
    EXPECT_EQ(window.row(1), "two");
    EXPECT_EQ(window.row(3), "four");
    EXPECT_EQ(window.row(4), "");
    // A count of -2 over rows 2 to 4 moves rows down: "three" goes from row 2 to row 4, and rows 2
    // and 3 are blanked.
    ASSERT_EQ(screen.scrollWindow(w, 2, 4, -2), kov::kSuccess);
    screen.flush();
    EXPECT_EQ(window.row(1), "two");
    EXPECT_EQ(window.row(2), "");
    EXPECT_EQ(window.row(3), "");
    EXPECT_EQ(window.row(4), "three");
    // A row written after scrolling lands where it is seen.
    line(w, 2, "new");
    screen.flush();
    EXPECT_EQ(window.row(2), "new");
    EXPECT_EQ(window.row(4), "three");
}

TEST_F(ScreenManagerTest, ColoursApplyOnlyInColourMode) {
    struct Case {
        unsigned options;
        bool colourMode;
        int text, reverse, border;
    };
    // In colour mode the text attribute holds the text pair, and reverse video swaps its two
    // halves, 0x02 to 0x20. The top border row takes the border pair.
    const Case cases[] = {
        {0, false, 0x07, 0x70, 0x07},
        {0, true, 0x02, 0x20, 0x03},  // text pair (2, 0), border pair (3, 0)
        {screen_option::kLaptop, true, 0x07, 0x70, 0x07},  // the laptop display shows no colours
    };
    for (const Case& c : cases) {
        // Each case needs a fresh manager, since a second initScreen on the same manager is
        // refused.
        RecordingWindow view;
        ScreenManager manager(view);
        ASSERT_EQ(manager.initScreen(c.options), kov::kSuccess);
        manager.setColourMode(c.colourMode);
        int w = -1;
        ASSERT_EQ(manager.createWindow({0, 1, 3, 1, 20, border::kTop}, {}, w), kov::kSuccess);
        ASSERT_EQ(manager.setWindowColours(w, {3, 0, 2, 0}), kov::kSuccess);
        ASSERT_EQ(manager.selectWindow(w, nullptr), kov::kSuccess);
        ASSERT_EQ(manager.writeLine(bytes("abcd"), {2, 4}), kov::kSuccess);
        manager.flush();
        // Row 2 is the first text row below the top border. Column 3 falls inside the highlight
        // {2, 4} and column 1 does not.
        EXPECT_EQ(view.attribute(2, 1), c.text);
        EXPECT_EQ(view.attribute(2, 3), c.reverse);
        EXPECT_EQ(view.attribute(1, 5), c.border);
    }
}

TEST_F(ScreenManagerTest, ACoveredWindowComesBackWhenTheWindowOverItGoes) {
    const int below = create({0, 1, 3, 1, 20, 0});
    line(below, 2, "underneath");
    const int above = create({1, 2, 2, 1, 20, 0});
    line(above, 1, "on top");
    screen.flush();
    EXPECT_EQ(window.row(2), "on top");
    WindowInfo info;
    ASSERT_EQ(screen.windowInfo(below, info), kov::kSuccess);
    EXPECT_TRUE(info.covered);
    // Deleting the front window must bring back the covered window's text on row 2.
    ASSERT_EQ(screen.deleteWindow(above, true), kov::kSuccess);
    screen.flush();
    EXPECT_EQ(window.row(2), "underneath");
}

TEST_F(ScreenManagerTest, FlushHandsOverChangedRowsAndTheCaretButNothingWhileSuppressed) {
    // With rows 10 to 12 and columns 5 to 30, text row 2 is screen row 11 (index 10 counting from
    // 0), and cursor column 4 is screen column 8 (index 7).
    const int w = create({0, 10, 12, 5, 30, 0});
    screen.flush();
    line(w, 2, "x");
    ASSERT_EQ(screen.moveCursor(2, 4), kov::kSuccess);
    screen.flush();
    EXPECT_EQ(window.lastFirstChanged, 10);  // row 11, from 0
    EXPECT_EQ(window.lastLastChanged, 10);
    EXPECT_EQ(window.caretRow, 10);
    EXPECT_EQ(window.caretColumn, 7);
    const int shown = window.screensShown;
    screen.setOutputSuppressed(true);
    line(w, 1, "hidden");
    screen.flush();
    // While output is suppressed a flush hands over no screen at all. The write is still kept and
    // shows once output resumes, after four blanks for columns 1 to 4.
    EXPECT_EQ(window.screensShown, shown);
    screen.setOutputSuppressed(false);
    screen.flush();
    EXPECT_EQ(window.row(10), "    hidden");
}

TEST_F(ScreenManagerTest, ARedrawOfTheScreenShowsOnlyTheWindows) {
    const int w = create({0, 2, 2, 1, 10, 0});
    line(w, 1, "kept");
    screen.writeScreen(5, 1, "stray", 0x07);
    screen.flush();
    EXPECT_EQ(window.row(5), "stray");
    // A full redraw rebuilds the screen from the windows alone, so the stray text goes and the
    // changed range covers all 25 rows, 0 to 24.
    screen.touchScreen();
    screen.flush();
    EXPECT_EQ(window.row(5), "");
    EXPECT_EQ(window.row(2), "kept");
    EXPECT_EQ(window.lastFirstChanged, 0);
    EXPECT_EQ(window.lastLastChanged, 24);
}

TEST_F(ScreenManagerTest, ScreenWritesStayUntilTheirWindowIsDrawnAgain) {
    const int indicator = create({0, 25, 25, 74, 80, 0});
    screen.flush();
    screen.writeScreen(25, 74, "Working", 0x07);
    screen.flush();
    // The text at column 74 follows 73 blanks. Redrawing the window that holds that spot replaces
    // it with the window's own text, here blank.
    EXPECT_EQ(window.row(25), std::string(73, ' ') + "Working");
    screen.touchWindow(indicator);
    screen.flush();
    EXPECT_EQ(window.row(25), "");
}

TEST(ScreenColumns, TheDisplayWidthGivesTheColumns) {
    struct Case {
        int displayWidth, cellWidth, columns;
    };
    // Worked: (1024 + 6) / 12 - 1 = 85 - 1 = 84, (10 + 6) / 8 - 1 = 1, and 1920 gives 239 before
    // the limit of 132 applies.
    const Case cases[] = {
        {640, 8, 79},    // (640 + 6) / 8 - 1
        {1024, 12, 84},
        {1920, 8, 132},  // at most 132
        {10, 8, 1},
        {800, 0, 80},    // no cell size known yet
    };
    for (const Case& c : cases) EXPECT_EQ(screenColumnsFor(c.displayWidth, c.cellWidth), c.columns) << c.displayWidth;
}

}  // namespace
}  // namespace nib
