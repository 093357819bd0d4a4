// Where a UTF-8 host's cursor goes, as xterm places it: origin mode and the
// scroll region, the relative moves, new line mode, the saved cursor, the
// alignment pattern, the soft reset and the mode reports. Every case is fed
// whole, a byte at a time and split at every position, on a 25 x 80 grid.
#include <gtest/gtest.h>

#include <string>

#include "emulator_test_output.h"
#include "kovgc/emulation/vt100_interpreter.h"
#include "screen_test_fakes.h"

namespace kov::gc {
namespace {

using testing::feedEveryWay;
using testing::rowText;

struct Utf8Terminal : testing::TestTerminal<Vt100Interpreter> {
    Utf8Terminal() { interpreter.setProfile(HostProfile::Utf8); }
};

// The first character of rows 1-6, "." for a blank row.
std::string firstColumn(const ScreenModel& model) {
    std::string shown;
    for (int row = 0; row < 6; ++row) {
        const char c = static_cast<char>(model.lineAtRow(row).chars[0]);
        shown += c == ' ' ? '.' : c;
    }
    return shown;
}

// Rows 1 to 6 begin with "1" to "6".
const std::string kSixRows = "\x1b[H1\r\n2\r\n3\r\n4\r\n5\r\n6";

struct CursorCase {
    const char* name;
    std::string input;
    int row;
    int column;
    std::string replies = "";
};

const CursorCase kCursorCases[] = {
    // Origin mode: rows count from the region's top and stay inside it.
    {"position relative to the region", "\x1b[5;10r\x1b[?6h\x1b[2;3H", 6, 3},
    {"home is the region's top", "\x1b[5;10r\x1b[?6h\x1b[9;9H\x1b[H", 5, 1},
    {"a row below the region is held at its bottom", "\x1b[5;10r\x1b[?6h\x1b[20;7f", 10, 7},
    {"row absolute relative to the region", "\x1b[5;10r\x1b[?6h\x1b[3d", 7, 1},
    {"row absolute held at the region's bottom", "\x1b[5;10r\x1b[?6h\x1b[30d", 10, 1},
    {"position report relative to the region", "\x1b[5;10r\x1b[?6h\x1b[3;4H\x1b[6n", 7, 4, "\x1b[3;4R"},
    {"up stops at the region's top", "\x1b[5;10r\x1b[?6h\x1b[2;1H\x1b[9A", 5, 1},
    {"down stops at the region's bottom", "\x1b[5;10r\x1b[?6h\x1b[9B", 10, 1},
    {"origin mode set goes home", "\x1b[5;10r\x1b[20;20H\x1b[?6h", 5, 1},
    {"origin mode reset goes to the screen's home", "\x1b[5;10r\x1b[?6h\x1b[3;3H\x1b[?6l", 1, 1},
    {"origin mode off again: absolute rows", "\x1b[5;10r\x1b[?6h\x1b[?6l\x1b[20;2H", 20, 2},
    // Setting the region homes the cursor.
    {"region set goes home", "\x1b[10;10H\x1b[5;10r", 1, 1},
    {"region set in origin mode goes to its top", "\x1b[?6h\x1b[5;10r", 5, 1},
    {"bare region reset goes home", "\x1b[5;10r\x1b[10;10H\x1b[r", 1, 1},
    {"a region of one row is ignored", "\x1b[10;10H\x1b[5;5r", 10, 10},
    {"a region upside down is ignored", "\x1b[10;10H\x1b[9;3r", 10, 10},
    {"a region past the screen ends at its last row", "\x1b[?6h\x1b[20;99r\x1b[99;1H", 25, 1},
    // Below the region: line feeds, next lines and index go down to the last row.
    {"next line from below the region", "\x1b[5;10r\x1b[20;5H\x1b[2E", 22, 1},
    {"previous line from above the region", "\x1b[5;10r\x1b[3;5H\x1b[9F", 1, 1},
    {"index below the region stops at the last row", "\x1b[5;10r\x1b[24;1H\x1b" "D\x1b" "D\x1b" "D", 25, 1},
    {"line feed below the region stops at the last row", "\x1b[5;10r\x1b[24;3H\n\n\n", 25, 3},
    // The relative moves HPR and VPR.
    {"character position relative", "\x1b[1;5H\x1b[3a", 1, 8},
    {"character position relative stops at the last column", "\x1b[1;5H\x1b[200a", 1, 80},
    {"line position relative", "\x1b[5;2H\x1b[3e", 8, 2},
    {"line position relative without a count", "\x1b[5;2H\x1b[e", 6, 2},
    {"line position relative stops at the region's bottom", "\x1b[5;10r\x1b[8;1H\x1b[5e", 10, 1},
    // New line mode: line feed, vertical tab and form feed also return.
    {"line feed without new line mode", "abc\ndef", 2, 7},
    {"line feed in new line mode returns", "\x1b[20habc\ndef", 2, 4},
    {"vertical tab and form feed too", "\x1b[20hab\x0b" "c\x0c" "d", 3, 2},
    {"new line mode off again", "\x1b[20h\x1b[20lab\nc", 2, 4},
    // The saved cursor keeps origin mode; without one, ESC 8 goes home with it off.
    {"restore brings origin mode back", "\x1b[5;10r\x1b[?6h\x1b[2;2H\x1b" "7\x1b[?6l\x1b[1;1H\x1b" "8\x1b[H", 5, 1},
    {"restore puts the saved row back", "\x1b[5;10r\x1b[?6h\x1b[2;2H\x1b" "7\x1b[?6l\x1b[1;1H\x1b" "8", 6, 2},
    {"restore without a save: origin mode off", "\x1b[5;10r\x1b[?6h\x1b" "8\x1b[20;1H", 20, 1},
    {"restore keeps a pending wrap", "\x1b[1;1H" + std::string(80, 'x') + "\x1b" "7\x1b[5;5H\x1b" "8y", 2, 2},
    // The alignment pattern resets the region and origin mode, cursor home.
    {"alignment goes home", "\x1b[5;10r\x1b[?6h\x1b[3;3H\x1b#8", 1, 1},
    {"alignment ends origin mode", "\x1b[5;10r\x1b[?6h\x1b#8\x1b[20;1H", 20, 1},
    // The soft reset ends origin mode and the region; the cursor stays.
    {"soft reset keeps the cursor", "\x1b[5;10r\x1b[?6h\x1b[3;3H\x1b[!p", 7, 3},
    {"soft reset ends origin mode", "\x1b[5;10r\x1b[?6h\x1b[!p\x1b[20;1H", 20, 1},
    // Mode reports (DECRQM): 1 set, 2 reset, 0 unknown.
    {"origin mode reported set", "\x1b[?6h\x1b[?6$p", 1, 1, "\x1b[?6;1$y"},
    {"autowrap reported set", "\x1b[?7$p", 1, 1, "\x1b[?7;1$y"},
    {"new line mode reported", "\x1b[20$p\x1b[20h\x1b[20$p", 1, 1, "\x1b[20;2$y\x1b[20;1$y"},
    {"unknown mode reported", "\x1b[?9999$p", 1, 1, "\x1b[?9999;0$y"},
};

TEST(Vt100XtermCursor, Cases) {
    for (const CursorCase& c : kCursorCases) {
        SCOPED_TRACE(c.name);
        feedEveryWay<Utf8Terminal>(c.input, [&](Utf8Terminal& t) {
            EXPECT_FALSE(t.interpreter.collecting());
            EXPECT_EQ(t.model.cursorRow() + 1, c.row);
            EXPECT_EQ(t.model.cursorColumn() + 1, c.column);
            EXPECT_EQ(t.output.replies, c.replies);
        });
    }
}

// Rows 1-6 hold "1" to "6"; the region is rows 2-4 in origin mode.
struct RegionCase {
    const char* name;
    std::string input;
    std::string rows;  // first column of rows 1-6
    int row;
    int column;
};

const RegionCase kRegionCases[] = {
    {"line feed at the region's bottom scrolls the region only", "\x1b[3;1H\n", "134.56", 4, 1},
    {"so does a wrap there", "\x1b[3;80Hxy", "134y56", 4, 2},
    {"and the next line", "\x1b[3;5H\x1b" "E", "134.56", 4, 1},
    {"and the index", "\x1b[3;5H\x1b" "D", "134.56", 4, 5},
    {"reverse index at the region's top scrolls it down", "\x1b[1;5H\x1bM", "1.2356", 2, 5},
    {"insert lines push the region's rows down", "\x1b[2;4H\x1b[L", "12.356", 3, 1},
    {"insert more lines than the region holds", "\x1b[1;1H\x1b[9L", "1...56", 2, 1},
    {"delete lines pull the region's rows up", "\x1b[1;1H\x1b[2M", "14..56", 2, 1},
    {"scroll up and down move the region", "\x1b[S\x1b[2T", "1..356", 2, 1},
    {"text at rows given from the region's top", "\x1b[1;2Ha\x1b[3;2Hb", "123456", 4, 3},
};

TEST(Vt100XtermCursor, OriginModeWithScrolling) {
    for (const RegionCase& c : kRegionCases) {
        SCOPED_TRACE(c.name);
        feedEveryWay<Utf8Terminal>(kSixRows + "\x1b[2;4r\x1b[?6h" + c.input, [&](Utf8Terminal& t) {
            EXPECT_EQ(firstColumn(t.model), c.rows);
            EXPECT_EQ(t.model.cursorRow() + 1, c.row);
            EXPECT_EQ(t.model.cursorColumn() + 1, c.column);
        });
    }
}

TEST(Vt100XtermCursor, TextInOriginMode) {
    Utf8Terminal t;
    t.feed(kSixRows + "\x1b[2;4r\x1b[?6h\x1b[1;2Ha\x1b[3;2Hb");
    EXPECT_EQ(rowText(t.model, 1, 0, 2), "2a");
    EXPECT_EQ(rowText(t.model, 3, 0, 2), "4b");
}

TEST(Vt100XtermCursor, AlignmentFillsTheScreenWithE) {
    Utf8Terminal t;
    t.feed("abc\x1b[5;10r\x1b#8");
    for (int row = 0; row < 25; ++row) EXPECT_EQ(rowText(t.model, row, 0, 80), std::string(80, 'E')) << row;
    EXPECT_EQ(t.interpreter.regionTop(), 1);
    EXPECT_EQ(t.interpreter.regionBottom(), 25);
}

// The saved cursor keeps the renditions and the character sets with it.
TEST(Vt100XtermCursor, SaveAndRestoreKeepRenditionsAndCharacterSets) {
    Utf8Terminal t;
    t.feed("\x1b[4;31m\x1b(0\x1b" "7\x1b[m\x1b(B\x1b" "8q");
    const LineBuffer& line = t.model.lineAtRow(0);
    EXPECT_EQ(cell_text::codePoint(line.text[0]), U'\u2500');
    EXPECT_TRUE(line.text[0] & cell_text::kUnderline);
    EXPECT_EQ(t.interpreter.attribute() & 0x07, 4);
}

TEST(Vt100XtermCursor, SoftResetsModes) {
    Utf8Terminal t;
    t.feed("\x1b[4h\x1b[?7l\x1b[?1h\x1b[?25l\x1b[31m\x1b[!pab");
    EXPECT_TRUE(t.interpreter.autowrap());
    EXPECT_FALSE(t.interpreter.cursorKeysApplication());
    EXPECT_TRUE(t.model.cursorShown());
    EXPECT_EQ(t.interpreter.attribute(), kInitialAttribute);
    EXPECT_EQ(rowText(t.model, 0, 0, 3), "ab ");
}

// A Kov-32 host's VT100 knows none of this: origin mode, relative moves and
// new line mode change nothing, and the region leaves the cursor alone.
TEST(Vt100XtermCursor, Kov32HostIsUnchanged) {
    testing::TestTerminal<Vt100Interpreter> t;
    t.feed("\x1b[10;10H\x1b[5;10r\x1b[?6h\x1b[20hab\n\x1b[3a\x1b[2e\x1b[2;2H");
    EXPECT_EQ(t.model.cursorRow() + 1, 2);
    EXPECT_EQ(t.model.cursorColumn() + 1, 2);
    EXPECT_FALSE(t.interpreter.originMode());
    EXPECT_FALSE(t.interpreter.newLineMode());
    t.feed("\x1b[20;20H\x1b[5;10r");
    EXPECT_EQ(t.model.cursorRow() + 1, 20);
}

}  // namespace
}  // namespace kov::gc
