// The VT100 screen language, fed whole, a byte at a time and split at every
// position: cursor addressing and its clamps, swallowed sequences, the
// character sets, renditions, the terminal's reports, the printer controller.
#include <gtest/gtest.h>

#include <string>

#include "emulator_test_output.h"
#include "kovgc/emulation/vt100_interpreter.h"
#include "screen_test_fakes.h"

namespace kov::gc {
namespace {

using testing::feedEveryWay;
using testing::rowText;

using Vt100Terminal = testing::TestTerminal<Vt100Interpreter>;

// One scenario, fed whole, byte by byte and split at each position. row and column are 1-based,
// while the model's cursor is 0-based, hence the +1 in the checks.
struct Vt100Case {
    const char* name;
    std::string input;
    int row;            // expected cursor, 1-based
    int column;
    std::string glyphs; // expected at the start of row 1 (empty: not checked)
    int attribute = -1; // expected current attribute (-1: not checked)
    // replies holds the bytes the terminal answers with, and printed holds those passed to the
    // printer. Both are always compared, so an empty value asserts that nothing was sent.
    std::string replies = "";
    std::string printed = "";
};

// Attributes pack the background in the high nibble and the foreground in the low one, with 0x08
// for bright and 0x80 for blink. For example, 1;31;44 gives bright red 0x0c on blue 0x1, which is
// 0x1c, and 5;32 gives 0x80 | 0x02 = 0x82. In the case "right from past column 80", AB written at
// column 80 leaves the cursor at 82, and CUF brings it back to 80.
const Vt100Case kCases[] = {
    {"cursor position", "\x1b[5;10H", 5, 10, ""},
    {"cursor position clamped to 25 x 80", "\x1b[40;100H", 25, 80, ""},
    {"cursor position zero and missing are 1", "\x1b[3;3H\x1b[0;0f", 1, 1, ""},
    {"cursor position, column only", "\x1b[;7H", 1, 7, ""},
    {"8-bit introducer", "\x9b" "5;10H", 5, 10, ""},
    {"bit 7 of collected bytes cleared", "\x1b\xdb" "5;10\xc8", 5, 10, ""},
    {"cursor mode swallowed", "\x1b[?25lA", 1, 2, "A"},
    {"mode set swallowed", "\x1b[20hA", 1, 2, "A"},
    {"unknown sequence dropped", "\x1b[5ZA\x1b" "cB", 1, 3, "AB"},
    {"erase to line start swallowed", "AB\x1b[1K\x1b[2K", 1, 3, "AB"},
    {"line drawing", "\x1b(0lqk", 1, 4, "\xda\xc4\xbf"},
    {"line drawing back to ASCII", "\x1b(0q\x1b(Bq", 1, 3, "\xc4q"},
    {"8-bit character with GR on G0", "\x1b)0\xea", 1, 2, "\xea"},
    {"8-bit character with GR on G1", "\x1b)0\x1b~\xea", 1, 2, "\xd9"},
    {"8-bit character under a UK GL", "\x1b(A\x1b)0\x1b~\xea", 1, 2, "\xea"},
    {"single shift serves one character", "\x1b*0\x1bNqq", 1, 3, "\xc4q"},
    {"single shift left for an 8-bit GR character", "\x1b*0\x1b)<\x1b~\x1bN\xb1q", 1, 3, "\xf1\xc4"},
    {"supplemental set", "\x1b(<1#", 1, 3, "\xf1\x9c"},
    {"G0 supplemental and back", "\x1b[F1\x1b[G1", 1, 3, "\xf1" "1"},
    {"locking shift GL to G3", "\x1b+0\x1bo" "a", 1, 2, "\xcb"},
    {"rendition: bright red on blue", "\x1b[1;31;44m", 1, 1, "", 0x1c},
    {"rendition: no parameters", "\x1b[1;31;44m\x1b[m", 1, 1, "", 0x07},
    {"rendition: reverse", "\x1b[7m", 1, 1, "", 0x70},
    {"rendition: blink keeps with a colour", "\x1b[5;32m", 1, 1, "", 0x82},
    {"rendition: normal intensity", "\x1b[1;31;44m\x1b[22m", 1, 1, "", 0x14},
    {"rendition: blink off", "\x1b[5m\x1b[25m", 1, 1, "", 0x07},
    {"rendition: unknown parameters ignored", "\x1b[4;38;49m", 1, 1, "", 0x07},
    {"rendition longer than the collector keeps", "\x1b[1;1;1;1;1;1m", 1, 1, "", 0x0f},
    {"status report, fixed text", "\x1b[9;9H\x1b[6n", 9, 9, "", -1, "\x1b[000;000R"},
    {"status report whatever the parameter", "\x1b[5n", 1, 1, "", -1, "\x1b[000;000R"},
    {"device attributes", "\x1b[c", 1, 1, "", -1, "\x1b[?1;2c"},
    {"device attributes, parameter 0", "\x1b[0c", 1, 1, "", -1, "\x1b[?1;2c"},
    {"secondary device attributes not answered", "\x1b[>c\x1b[1c", 1, 1, "", -1, ""},
    {"printer controller", "\x1b[5iHELLO\r\n\x1b[4iX", 1, 2, "X", -1, "", "HELLO\r\n"},
    {"printer controller runs sequences", "\x1b[5iA\x1b[3;3HB\x1b[0iC", 3, 4, "", -1, "", "AB"},
    {"up, stopping at row 1", "\x1b[10;10H\x1b[3A\x1b[99A", 1, 10, ""},
    {"down, stopping at row 25", "\x1b[10;10H\x1b[B\x1b[99B", 25, 10, ""},
    {"right, stopping at column 80", "\x1b[C\x1b[200C", 1, 80, ""},
    {"right from past column 80 comes back to it", "\x1b[1;80HAB\x1b[C", 1, 80, ""},
    {"left, stopping at column 1", "\x1b[1;50H\x1b[9D\x1b[99D", 1, 1, ""},
    {"huge count", "\x1b[99999999999B", 25, 1, ""},
    {"up stops at the region top", "\x1b[5;10r\x1b[7;1H\x1b[9A", 5, 1, ""},
    {"up from above the region", "\x1b[5;10r\x1b[3;1H\x1b[9A", 1, 1, ""},
    {"down stops at the region bottom", "\x1b[5;10r\x1b[7;1H\x1b[99B", 10, 1, ""},
    {"down from below the region", "\x1b[5;10r\x1b[12;1H\x1b[99B", 25, 1, ""},
    {"save and restore", "\x1b[3;4H\x1b[1m\x1b" "7\x1b[10;10H\x1b[0m\x1b" "8", 3, 4, "", 0x0f},
    {"backspace at column 1, then a tab to column 9", "\bA\tB\bC", 1, 10, "A       C"},
    {"tabs stop at column 80", "\t\t\t\t\t\t\t\t\t\t\t", 1, 80, ""},
    {"a stop set with ESC H", "\x1b[1;4H\x1bH\r\tA", 1, 5, "   A"},
    {"the stop at the cursor cleared", "\x1b[1;9H\x1b[g\r\t", 1, 17, ""},
    {"all stops cleared: a tab goes to column 80", "\x1b[3g\tA", 1, 81, ""},
    {"carriage return", "ABC\rD", 1, 2, "DBC"},
    {"next line", "AB\x1b" "E", 2, 1, "AB"},
    {"reverse index from row 1", "\x1bM", 1, 1, ""},
};

// After each way of feeding, no sequence may still be half collected, so a split inside an escape
// sequence must resume where it stopped.
TEST(Vt100Interpreter, Cases) {
    for (const Vt100Case& c : kCases) {
        SCOPED_TRACE(c.name);
        feedEveryWay<Vt100Terminal>(c.input, [&](Vt100Terminal& t) {
            EXPECT_FALSE(t.interpreter.collecting());
            EXPECT_EQ(t.model.cursorRow() + 1, c.row);
            EXPECT_EQ(t.model.cursorColumn() + 1, c.column);
            if (!c.glyphs.empty()) {
                EXPECT_EQ(rowText(t.model, 0, 0, static_cast<int>(c.glyphs.size())), c.glyphs);
            }
            if (c.attribute >= 0) {
                EXPECT_EQ(t.interpreter.attribute(), c.attribute);
            }
            // Reports such as 6n always answer with the same fixed text, 000;000, whatever the
            // cursor position.
            EXPECT_EQ(t.output.replies, c.replies);
            EXPECT_EQ(t.output.printed, c.printed);
        });
    }
}

// Only the private mode ?2004 switches bracketed paste, including when it sits among other modes.
// The public mode 2004 and the reset of another private mode leave it as it was.
TEST(Vt100Interpreter, BracketedPasteFollowsTheHostsModeSwitch) {
    struct Case {
        const char* input;
        bool bracketed;
    };
    const Case cases[] = {
        {"", false},
        {"\x1b[?2004h", true},
        {"\x1b[?2004hA\x1b[?2004l", false},
        {"\x1b[?1;2004h", true},     // among other modes
        {"\x1b[2004h", false},       // not a private mode
        {"\x1b[?2004hB\x1b[?25l", true},
    };
    for (const Case& c : cases)
        feedEveryWay<Vt100Terminal>(c.input, [&](Vt100Terminal& t) {
            EXPECT_EQ(t.interpreter.bracketedPaste(), c.bracketed) << c.input;
            EXPECT_FALSE(t.interpreter.collecting());
        });
}

// The attribute 0x1c splits into foreground index 0x0c and background index 0x01, and each index
// is looked up in the model's colour tables for the drawn cell.
TEST(Vt100Interpreter, RenditionReachesTheDrawingColours) {
    Vt100Terminal t;
    t.feed("\x1b[1;31;44mA");
    const LineBuffer& line = t.model.lineAtRow(0);
    EXPECT_EQ(line.foreground[0], t.model.colourTables().foreground[0x0c]);
    EXPECT_EQ(line.background[0], t.model.colourTables().background[0x01]);
}

// ESC 8 restores the interpreter's attribute to 0x70, but the model keeps 0x07 from ESC [m until a
// later rendition passes the attribute on.
TEST(Vt100Interpreter, RestoredAttributeWaitsForTheNextRendition) {
    Vt100Terminal t;
    t.feed("\x1b[7m\x1b" "7\x1b[m\x1b" "8");
    EXPECT_EQ(t.interpreter.attribute(), 0x70);
    EXPECT_EQ(t.model.attribute(), 0x07);
}

// Without wrap, 100 characters stay on row 1 and leave the cursor at column 101, past the 80
// shown.
TEST(Vt100Interpreter, NoAutomaticWrap) {
    const std::string hundred(100, 'x');
    feedEveryWay<Vt100Terminal>(hundred, [&](Vt100Terminal& t) {
        EXPECT_EQ(t.model.cursorRow(), 0);
        EXPECT_EQ(t.model.cursorColumn() + 1, 101);
        EXPECT_EQ(rowText(t.model, 0, 0, 100), hundred);
    });
}

TEST(Vt100Interpreter, TextPastTheLastCellReplacesItsGlyph) {
    // As if written one at a time: the column stops at 300, where each
    // further character replaces the one before.
    std::string text(298, 'a');
    // The text is 302 characters long. 'b' lands at index 298 and 'c' at 299, the last cell. 'd'
    // then replaces 'c', and 'e' replaces 'd', so cells 296-299 read "aabe".
    text += "bcde";
    feedEveryWay<Vt100Terminal>(text, [&](Vt100Terminal& t) {
        EXPECT_EQ(t.model.cursorColumn(), kLineCells - 1);
        EXPECT_EQ(rowText(t.model, 0, 296, 4), "aabe");
    });
}

// Rows 1-12 labelled "A".."L"; the region 2-10.
struct RegionTerminal : Vt100Terminal {
    // Twelve labelled lines leave the cursor on row 13, and the region is then set to rows 2-10.
    RegionTerminal() {
        for (char label = 'A'; label <= 'L'; ++label) feed(std::string(1, label) + "\r\n");
        feed("\x1b[2;10r");
    }
    // Reads the first cell of rows 1-12, so a scroll shows up as a shift in the labels. A blank
    // row shows as a space.
    std::string firstColumn() const {
        std::string column;
        for (int row = 0; row < 12; ++row) column += static_cast<char>(model.lineAtRow(row).chars[0]);
        return column;
    }
};

// Scrolls stay inside rows 2-10. A line feed on row 10 drops B and blanks row 10, and a reverse
// index on row 2 drops J and blanks row 2. Rows 1, 11 and 12 never move.
TEST(Vt100Interpreter, ScrollRegion) {
    struct RegionCase {
        const char* name;
        const char* input;
        const char* column;
        int row;
    } const cases[] = {
        {"line feed on the region bottom", "\x1b[10;1H\n", "ACDEFGHIJ KL", 10},
        {"line feed above it moves", "\x1b[9;1H\n", "ABCDEFGHIJKL", 10},
        {"line feed below it moves", "\x1b[11;1H\n", "ABCDEFGHIJKL", 12},
        {"index on the region bottom", "\x1b[10;1H\x1b" "D", "ACDEFGHIJ KL", 10},
        {"reverse index on the region top", "\x1b[2;1H\x1bM", "A BCDEFGHIKL", 2},
        {"[I as reverse index", "\x1b[2;1H\x1b[I", "A BCDEFGHIKL", 2},
        {"reverse index inside moves up", "\x1b[5;1H\x1bM", "ABCDEFGHIJKL", 4},
        // A region reaching row 25 does not hold line feeds: the screen scrolls.
        {"line feed on a region bottom of 25", "\x1b[2;25r\x1b[25;1H\n", "BCDEFGHIJKL ", 25},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        RegionTerminal t;
        t.feed(c.input);
        EXPECT_EQ(t.firstColumn(), c.column);
        EXPECT_EQ(t.model.cursorRow() + 1, c.row);
    }
}

// The test expects A to stay on row 1 here, with B lost and row 10 blanked, as in the 2-10 case.
TEST(Vt100Interpreter, IndexWithTheRegionAtTheTopKeepsRowOne) {
    RegionTerminal t;
    t.feed("\x1b[1;10r\x1b[10;1H\x1b" "D");
    EXPECT_EQ(t.firstColumn(), "ACDEFGHIJ KL");
}

// A bottom above the top takes the top's value, so 12;4 gives 4-4. An empty top becomes 1, and 99
// is clamped to 25.
TEST(Vt100Interpreter, RegionWithBottomAboveTop) {
    Vt100Terminal t;
    t.feed("\x1b[12;4r");
    EXPECT_EQ(t.interpreter.regionTop(), 4);
    EXPECT_EQ(t.interpreter.regionBottom(), 4);
    t.feed("\x1b[;99r");
    EXPECT_EQ(t.interpreter.regionTop(), 1);
    EXPECT_EQ(t.interpreter.regionBottom(), 25);
}

// The default region spans rows 1-25, so a line feed on row 25 scrolls the whole screen and "top"
// leaves row 1.
TEST(Vt100Interpreter, LineFeedWithAFullRegionScrollsTheScreen) {
    Vt100Terminal t;
    t.feed("top\x1b[25;1H\n");
    EXPECT_EQ(t.model.cursorRow() + 1, 25);
    EXPECT_EQ(rowText(t.model, 0, 0, 3), "   ");
}

// The cursor sits at row 2, column 2. ESC [J erases from the cursor cell onward, ESC [1J erases up
// to and including it, and no erase moves the cursor.
TEST(Vt100Interpreter, Erasing) {
    struct EraseCase {
        const char* name;
        const char* input;
        const char* row1;
        const char* row2;
        const char* row3;
    } const cases[] = {
        {"to end of screen", "\x1b[2;2H\x1b[J", "aaa", "a  ", "   "},
        {"from start of screen", "\x1b[2;2H\x1b[1J", "   ", "  a", "aaa"},
        {"whole screen", "\x1b[2;2H\x1b[2J", "   ", "   ", "   "},
        {"to end of line", "\x1b[2;2H\x1b[K", "aaa", "a  ", "aaa"},
    };
    for (const EraseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vt100Terminal t;
        t.feed("aaa\r\naaa\r\naaa");
        t.feed(c.input);
        EXPECT_EQ(rowText(t.model, 0, 0, 3), c.row1);
        EXPECT_EQ(rowText(t.model, 1, 0, 3), c.row2);
        EXPECT_EQ(rowText(t.model, 2, 0, 3), c.row3);
        EXPECT_EQ(t.model.cursorRow(), 1);
        EXPECT_EQ(t.model.cursorColumn(), 1);
    }
}

// A BEL byte reaches the view as a single beep event and draws nothing.
TEST(Vt100Interpreter, BellBeeps) {
    testing::RecordingView view;
    testing::RecordingOutput output;
    ScreenModel model({}, &view);
    Vt100Interpreter vt100(model, output);
    vt100.feed(0x07);
    EXPECT_EQ(view.events, std::vector<std::string>{"beep"});
}

}  // namespace
}  // namespace kov::gc
