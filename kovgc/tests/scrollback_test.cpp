// The scrollback: lines that leave the top of the whole screen are kept, in
// order, up to the capacity; the view shows them above the screen.
#include <gtest/gtest.h>

#include "kovgc/tests/scrollback_fixture.h"

namespace kov::gc {
namespace {

// Builds the whole row, trailing blanks included, so the screen's padded width shows in the
// expected strings.
std::string textOf(const RowCells& row) { return {row.chars.begin(), row.chars.end()}; }

// A 3 x 4 screen that keeps 5 lines.
struct Terminal : testing::ScrollingTerminal {
    Terminal() : ScrollingTerminal(3, 4, 5) {}
};

TEST(Scrollback, KeepsTheLineThatScrolledOffTheTopWithItsColours) {
    Terminal terminal;
    terminal.model.setAttribute(0x1E);
    // Four lines on three rows push "top" off. Attribute 0x1E gives foreground
    // kDefaultColours[0x0E] and background entry 1 of the model's background table.
    terminal.lines({"top", "b", "c", "d"});
    ASSERT_EQ(terminal.scrollback.size(), 1);
    const RowCells kept = terminal.scrollback.line(0);
    EXPECT_EQ(textOf(kept), "top ");  // the screen's four columns
    EXPECT_EQ(kept.foreground[0], kDefaultColours[0x0E]);
    EXPECT_EQ(kept.background[0], terminal.model.colourTables().background[1]);
}

TEST(Scrollback, KeepsOnlyWholeScreenScrolls) {
    Terminal terminal;
    terminal.lines({"a", "b", "c"});
    // Only scrollUp from row 0 adds a kept line. An upward scroll starting at row 1 and a downward
    // scroll of rows 0 to 2 add none.
    terminal.model.scrollUp(1, 2);  // a region below the top
    terminal.model.scrollDown(0, 2);
    EXPECT_EQ(terminal.scrollback.size(), 0);
    terminal.model.scrollUp(0, 2);
    EXPECT_EQ(terminal.scrollback.size(), 1);
}

TEST(Scrollback, KeepsNothingFromTheAlternateScreen) {
    Terminal terminal;
    terminal.lines({"a", "b", "c"});
    terminal.model.showAlternateScreen(true);
    terminal.lines({"d", "e"});
    EXPECT_EQ(terminal.scrollback.size(), 0);
    terminal.model.showAlternateScreen(false);
    // Back on the main screen "f" pushes "a" off, so the main screen's lines came back unchanged.
    terminal.lines({"f"});
    ASSERT_EQ(terminal.scrollback.size(), 1);
    EXPECT_EQ(textOf(terminal.scrollback.line(0)), "a   ");
}

TEST(Scrollback, KeepsWhereTheAutomaticWrapContinuedALine) {
    Terminal terminal;
    terminal.lines({"abcd"});
    // The value given to markRowContinued comes back as continuedAfter once the line leaves the
    // screen. The unmarked "e" keeps 0.
    terminal.model.markRowContinued(4);
    terminal.lines({"e", "f", "g", "h"});
    ASSERT_EQ(terminal.scrollback.size(), 2);
    EXPECT_EQ(terminal.scrollback.line(0).continuedAfter, 4);
    EXPECT_EQ(terminal.scrollback.line(1).continuedAfter, 0);
}

TEST(Scrollback, DropsTheOldestWhenFullAndWhenMadeSmaller) {
    Terminal terminal;
    terminal.lines({"1", "2", "3", "4", "5", "6", "7", "8", "9"});  // seven leave the screen
    ASSERT_EQ(terminal.scrollback.size(), 5);
    EXPECT_EQ(terminal.scrollback.kept(), 6);
    EXPECT_EQ(textOf(terminal.scrollback.line(0)), "2   ");
    EXPECT_EQ(textOf(terminal.scrollback.line(4)), "6   ");
    // Shrinking to 2 keeps the newest lines, 5 and 6.
    terminal.scrollback.setCapacity(2);
    EXPECT_EQ(textOf(terminal.scrollback.line(0)), "5   ");
    // "x" pushes 7 off and drops 5, leaving 6 and 7. An index past size() yields a row with no
    // chars.
    terminal.lines({"x"});
    EXPECT_EQ(textOf(terminal.scrollback.line(1)), "7   ");
    EXPECT_TRUE(terminal.scrollback.line(2).chars.empty());
}

TEST(ScrollbackView, ShowsKeptLinesAboveTheScreenAndStopsAtBothEnds) {
    Terminal terminal;
    terminal.lines({"1", "2", "3", "4", "5"});
    ScrollbackView& view = terminal.view;
    struct Case {
        int scrollBy;
        int offset;
        const char* rows;
    };
    // scrollBack adds to the current offset, clamped to 0 and the kept count. From 1, adding 5
    // stops at 2, the two kept lines; adding -9 stops at the live screen.
    const Case cases[] = {
        {0, 0, "3|4|5"},
        {1, 1, "2|3|4"},
        {5, 2, "1|2|3"},   // held at the oldest line
        {-9, 0, "3|4|5"},  // held at the live screen
    };
    for (const Case& c : cases) {
        view.scrollBack(c.scrollBy);
        EXPECT_EQ(view.offset(), c.offset);
        std::string rows;
        for (int row = 0; row < view.rows(); ++row) rows += (row ? "|" : "") + textOf(view.rowAt(row)).substr(0, 1);
        EXPECT_EQ(rows, c.rows) << "after scrolling by " << c.scrollBy;
    }
}

TEST(ScrollbackView, ALineKeepsItsNumberWhenItScrollsOff) {
    Terminal terminal;
    terminal.lines({"a", "b", "c"});
    // Numbers stay with lines, so "b" is still found after two more lines push it into the
    // scrollback. A number below oldestLine() gives an empty row.
    const std::int64_t numberOfB = terminal.view.numberAtRow(1);
    terminal.lines({"d", "e"});
    EXPECT_EQ(textOf(terminal.view.lineNumbered(numberOfB)), "b   ");
    EXPECT_TRUE(terminal.view.lineNumbered(terminal.view.oldestLine() - 1).chars.empty());
}

TEST(ScrollbackSetting, IsHeldToItsLimits) {
    // A missing or non-numeric value gives the default, a negative one gives 0, and one beyond the
    // limit gives kMaxScrollbackLines.
    EXPECT_EQ(scrollbackLinesFrom(std::nullopt), kDefaultScrollbackLines);
    EXPECT_EQ(scrollbackLinesFrom("500"), 500);
    EXPECT_EQ(scrollbackLinesFrom("0"), 0);
    EXPECT_EQ(scrollbackLinesFrom("-3"), 0);
    EXPECT_EQ(scrollbackLinesFrom("99999999999"), kMaxScrollbackLines);
    EXPECT_EQ(scrollbackLinesFrom("lots"), kDefaultScrollbackLines);
}

}  // namespace
}  // namespace kov::gc
