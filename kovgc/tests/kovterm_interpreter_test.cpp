// The Kov-Term screen language, fed whole, a byte at a time and split at
// every position: cursor addresses and their clamps, attributes, erasing,
// lines and rectangles, the state jumps, the channel and indicator switches.
#include <gtest/gtest.h>

#include <string>

#include "emulator_test_output.h"
#include "kovgc/emulation/kovterm_interpreter.h"
#include "screen_test_fakes.h"

namespace kov::gc {
namespace {

using testing::RecordingOutput;
using testing::bytesOf;
using testing::feedEveryWay;
using testing::rowText;

// The helpers look up colours by attribute: the high nibble indexes the background table and the
// low nibble the foreground table. For example, 0x70 gives background entry 7 and foreground entry
// 0, as CodeFourIsBlackOnLightGrey expects.
struct KovTermTerminal : testing::TestTerminal<KovTermInterpreter> {
    Rgb background(int row, int column) const { return model.lineAtRow(row).background[column]; }
    Rgb foreground(int row, int column) const { return model.lineAtRow(row).foreground[column]; }
    Rgb backgroundOf(std::uint8_t attribute) const { return model.colourTables().background[attribute >> 4]; }
    Rgb foregroundOf(std::uint8_t attribute) const { return model.colourTables().foreground[attribute & 0x0F]; }
};

// The model counts from zero, so the checks add 1 before comparing with these 1-based values.
struct KovTermCase {
    const char* name;
    std::string input;
    int row;             // expected cursor, 1-based
    int column;
    std::string glyphs;  // expected at the start of row 1 (empty: not checked)
};

// The address bytes are the 1-based row and column plus 31: '%' (0x25) gives row 6 and '/' (0x2F)
// gives column 16. Row 0xFF is held on row 25, but column 0xFF comes out as 224, which is not
// held. Bytes below 32 are held on 1. With the cursor at 11,11 from "**", ESC 7 '#' moves it down
// to row 14.
const KovTermCase kCases[] = {
    {"cursor address", "\x1b=%/", 6, 16, ""},
    {"cursor address below the screen held on row 25", "\x1b=\xff\xff", 25, 224, ""},
    {"cursor address above the screen held on row 1", "\x1b=\x10\x10", 1, 1, ""},
    {"TAB is a glyph", "\t", 1, 2, "\t"},
    {"other control bytes are glyphs", "\x01\x0c\x9b", 1, 4, "\x01\x0c\x9b"},
    {"bell, backspace, carriage return", "AB\a\bC\rD", 1, 2, "DC"},
    {"line feed", "A\nB", 2, 3, "A"},
    {"cursor down by offset", "\x1b=**\x1b" "7#", 14, 11, ""},
    {"cursor down held on row 25", "\x1b" "7\x7f", 25, 1, ""},
    {"cursor up held on row 1", "\x1b=**\x1b" "8\x7f", 1, 11, ""},
    {"skip then left", "AB\x1b" "6xC", 1, 3, "AC"},
    {"skipped bytes", "\x1b" "1x\x1b" "5x\x1b" "9xy\x1b&@\x1b" "4\x1b]A", 1, 2, "A"},
    {"unknown byte after ESC", "\x1b" "ZA", 1, 2, "A"},
    {"jump to the address state", "\x1b$2%/", 6, 16, ""},
    {"four bytes skipped after ESC $ S", "\x1b$SabcdX", 1, 2, "X"},
    {"thirteen bytes skipped after ESC $ T", "\x1b$Tabcdefghijklm" "X", 1, 2, "X"},
    {"jump to a state with no row skips one byte", "\x1b$ZaX", 1, 2, "X"},
    // A jump below "0" wraps: the state is a byte.
    {"state above 221 falls back to ground", "\x1b$!X", 1, 2, "X"},
    {"wrapped jump into the long skip chain", std::string("\x1b$\x02", 3) + "abcdefghijklX", 1, 2, "X"},
    {"bracket sequence other than 4 or 5", "\x1b[6X", 1, 2, "X"},
};

// Each case is checked after every way of feeding it. The interpreter's state must be back at 0
// each time, so no input may leave it partway through a sequence. Glyphs are compared only when
// the case gives any.
TEST(KovTermInterpreter, Cases) {
    for (const KovTermCase& c : kCases) {
        SCOPED_TRACE(c.name);
        feedEveryWay<KovTermTerminal>(c.input, [&](KovTermTerminal& t) {
            EXPECT_EQ(t.interpreter.state(), 0);
            EXPECT_EQ(t.model.cursorRow() + 1, c.row);
            EXPECT_EQ(t.model.cursorColumn() + 1, c.column);
            if (!c.glyphs.empty()) {
                EXPECT_EQ(rowText(t.model, 0, 0, static_cast<int>(c.glyphs.size())), c.glyphs);
            }
        });
    }
}

TEST(KovTermInterpreter, AttributeCodes) {
    struct CodeCase {
        char code;
        std::uint8_t attribute;
    } const cases[] = {{'4', 0x70}, {'6', 0xF0}, {':', 0x81}, {'p', 0x0F}, {'~', 0x89}, {'A', 0x07}};
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.code);
        KovTermTerminal t;
        t.feed(std::string("\x1bG") + c.code + "A");
        EXPECT_EQ(t.interpreter.attribute(), c.attribute);
        EXPECT_EQ(t.foreground(0, 0), t.foregroundOf(c.attribute));
        EXPECT_EQ(t.background(0, 0), t.backgroundOf(c.attribute));
    }
}

TEST(KovTermInterpreter, CodeFourIsBlackOnLightGrey) {
    KovTermTerminal t;
    t.feed("\x1bG4A");
    EXPECT_EQ(rowText(t.model, 0, 0, 1), "A");
    EXPECT_EQ(t.foreground(0, 0), t.model.colourTables().foreground[0]);
    EXPECT_EQ(t.background(0, 0), t.model.colourTables().background[7]);
}

// A raw attribute byte is set in two ways, directly after ESC g and through the ESC $ '5' state
// jump. The second way must also reach the model's current attribute.
TEST(KovTermInterpreter, RawAttributeThroughJumpAndDirectly) {
    KovTermTerminal t;
    t.feed("\x1bg\x1e");
    EXPECT_EQ(t.interpreter.attribute(), 0x1E);
    t.feed("\x1b$5\x4f");
    EXPECT_EQ(t.interpreter.attribute(), 0x4F);
    EXPECT_EQ(t.model.attribute(), 0x4F);
}

// ESC $ D sets the erase attribute to 0x1F. ESC + then blanks the text, homes the cursor and gives
// all 25 times 80 cells that attribute's background. The model's attribute used for later text
// stays at its initial value.
TEST(KovTermInterpreter, ClearScreenInTheEraseAttribute) {
    KovTermTerminal t;
    t.feed("text\x1b=**\x1b$D\x1f\x1b+");
    EXPECT_EQ(t.interpreter.eraseAttribute(), 0x1F);
    EXPECT_EQ(t.model.cursorRow(), 0);
    EXPECT_EQ(t.model.cursorColumn(), 0);
    EXPECT_EQ(rowText(t.model, 0, 0, 4), "    ");
    EXPECT_EQ(t.model.countCells(ColourPlane::Background, t.backgroundOf(0x1F)), 25 * 80);
    // Text afterwards is in the current attribute again.
    EXPECT_EQ(t.model.attribute(), kInitialAttribute);
}

// The screen filled with "x" in attribute 0x07, then `input`.
struct FilledTerminal : KovTermTerminal {
    // Each row is addressed as row plus 31 with a space for column 1, then 80 x's are written
    // across it. Every cell holds x in attribute 0x07 before the input is fed.
    explicit FilledTerminal(std::string_view input) {
        for (int row = 1; row <= 25; ++row) {
            feed(std::string("\x1b=") + static_cast<char>(row + 31) + ' ');
            feed(std::string(80, 'x'));
        }
        feed(input);
    }
};

// The four bytes after ESC $ E are read here as top row 2, left column 5, bottom row 4 and right
// column 10, counting from 1. Rows at index 1 to 3 are blanked at indexes 4 to 9 in erase
// attribute 0x30, and the rows around them are untouched.
TEST(KovTermInterpreter, ClearRectangle) {
    FilledTerminal t("\x1b$D\x30\x1b$E\x02\x05\x04\x0a");
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        const bool inRows = row >= 1 && row <= 3;
        EXPECT_EQ(rowText(t.model, row, 2, 10), inRows ? "xx      xx" : "xxxxxxxxxx");
        EXPECT_EQ(t.background(row, 4), t.backgroundOf(inRows ? 0x30 : 0x07));
    }
}

// Bounds of 0 and 255 are held to the screen, so the whole screen is cleared. No ESC $ D comes
// first, so the cleared cells take the background of attribute 0.
TEST(KovTermInterpreter, RectangleOutsideTheScreenIsHeldInside) {
    FilledTerminal t(std::string("\x1b$E\x00\x00\xff\xff", 7));
    EXPECT_EQ(rowText(t.model, 0, 0, 3), "   ");
    EXPECT_EQ(rowText(t.model, 24, 77, 3), "   ");
    EXPECT_EQ(t.model.countCells(ColourPlane::Background, t.backgroundOf(0)), 25 * 80);
}

// Reads one column's characters from the top rows, one per row, so that vertical moves can be
// compared as strings.
std::string columnText(const ScreenModel& model, int column, int rows) {
    std::string text;
    for (int row = 0; row < rows; ++row) text += static_cast<char>(model.lineAtRow(row).chars[column]);
    return text;
}

TEST(KovTermInterpreter, LinesAndRectanglesMove) {
    struct MoveCase {
        const char* name;
        std::string input;
        const char* column0;  // rows 1-6 of column 1
        const char* column5;  // rows 1-6 of column 6
    } const cases[] = {
        {"insert line", "\x1b=! \x1b" "E", "A BCDE", "A BCDE"},
        {"delete line", "\x1b=! \x1bR", "ACDEFG", "ACDEFG"},
        {"region scroll up", "\x1b$7\x22\x24\x07", "ACD EF", "ACD EF"},
        {"region scroll down", "\x1b$9\x22\x24\x07", "A BCEF", "A BCEF"},
        {"rectangle scroll up", std::string("\x1b$I\x02\x01\x04\x05", 7), "ACD EF", "ABCDEF"},
        {"rectangle scroll down", std::string("\x1b$M\x02\x01\x04\x05", 7), "A BCEF", "ABCDEF"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        KovTermTerminal t;
        // Ten rows labelled A to J, each six cells wide, fill the top of the screen before each
        // move. The rectangle cases leave column 6 as it was, so they move only part of each row.
        for (char label = 'A'; label <= 'J'; ++label) t.feed(std::string(6, label) + "\r\n");
        t.feed(c.input);
        EXPECT_EQ(columnText(t.model, 0, 6), c.column0);
        EXPECT_EQ(columnText(t.model, 5, 6), c.column5);
        EXPECT_EQ(t.interpreter.state(), 0);
    }
}

// After ESC R, the line pulled in at the bottom (index 24) gets erase attribute 0x40, while row 1
// keeps the default 0x07 background.
TEST(KovTermInterpreter, DeletedLineComesBackInTheEraseAttribute) {
    KovTermTerminal t;
    t.feed("\x1b$D\x40\x1b=\" \x1bR");
    EXPECT_EQ(t.background(24, 0), t.backgroundOf(0x40));
    EXPECT_EQ(t.background(0, 0), t.backgroundOf(0x07));
}

// The region scroll's last byte colours only the blank row it brings in, at index 3. The model's
// current attribute stays the initial one.
TEST(KovTermInterpreter, RegionScrollGivesTheNewRowItsAttribute) {
    KovTermTerminal t;
    t.feed("\x1b$7\x22\x24\x50");
    EXPECT_EQ(t.background(3, 0), t.backgroundOf(0x50));
    EXPECT_EQ(t.model.attribute(), kInitialAttribute);
}

// The cursor is placed at row 2, column 6, and ESC t clears from there to the end of the line.
// After the move to row 4, column 1, ESC Y blanks that row and every row below it, and row 3 is
// left whole.
TEST(KovTermInterpreter, Clearing) {
    FilledTerminal t("\x1b=!%\x1bt\x1b=# \x1bY");
    EXPECT_EQ(rowText(t.model, 0, 0, 8), "xxxxxxxx");
    EXPECT_EQ(rowText(t.model, 1, 0, 8), "xxxxx   ");
    EXPECT_EQ(rowText(t.model, 2, 0, 8), "xxxxxxxx");
    EXPECT_EQ(rowText(t.model, 3, 0, 8), "        ");
    EXPECT_EQ(rowText(t.model, 24, 0, 8), "        ");
}

// Under every split of the input, the first two sequences report channels 3 and 1, and the third
// adds no switch.
TEST(KovTermInterpreter, ChannelSwitches) {
    feedEveryWay<KovTermTerminal>("\x1b[5i\x1b[4i\x1b[5x", [](KovTermTerminal& t) {
        EXPECT_EQ(t.output.channels, (std::vector<int>{3, 1}));
    });
}

// Each indicator change reaches the output in order, as well as the interpreter's shown state.
TEST(KovTermInterpreter, KeyboardIndicators) {
    KovTermTerminal t;
    t.feed("\x1b$Q\x01");
    EXPECT_TRUE(t.interpreter.capsLockShown());
    t.feed("\x1b$Q\x02");
    EXPECT_FALSE(t.interpreter.capsLockShown());
    EXPECT_EQ(t.output.capsLock, (std::vector<bool>{true, false}));
}

// ESC W reports 132 columns and blanks the text, and ESC w reports 80. In the second feed ESC 2
// hides the cursor again and ESC 3 shows it, so the cursor ends up shown.
TEST(KovTermInterpreter, ColumnsAndCursor) {
    KovTermTerminal t;
    t.feed("text\x1bW");
    EXPECT_EQ(t.output.columns, std::vector<int>{132});
    EXPECT_EQ(rowText(t.model, 0, 0, 4), "    ");
    t.feed("\x1bw");
    EXPECT_EQ(t.output.columns, (std::vector<int>{132, 80}));
    t.feed("\x1b" "2");
    EXPECT_FALSE(t.model.cursorShown());
    t.feed("\x1b" "2\x1b" "3");
    EXPECT_TRUE(t.model.cursorShown());
}

}  // namespace
}  // namespace kov::gc
