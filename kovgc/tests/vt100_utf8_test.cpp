// The VT100 screen of a UTF-8 host, fed whole, a byte at a time and split at
// every position: UTF-8 text (wide characters, broken sequences), automatic
// wrap, tab stops, xterm's sequences and renditions, the real position
// report, control strings skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "emulator_test_output.h"
#include "kovgc/emulation/paste_text.h"
#include "kovgc/emulation/scrollback.h"
#include "kovgc/emulation/selection.h"
#include "kovgc/emulation/vt100_interpreter.h"
#include "screen_test_fakes.h"

namespace kov::gc {
namespace {

using testing::feedEveryWay;
using testing::rowText;

// Setting the profile in the constructor makes every feed after construction decode as UTF-8. A
// plain `TestTerminal<Vt100Interpreter>`, as used for the Kov-32 checks further down, keeps its
// own defaults: no mouse, keypad in application mode.
struct Utf8Terminal : testing::TestTerminal<Vt100Interpreter> {
    Utf8Terminal() { interpreter.setProfile(HostProfile::Utf8); }
};

// A cell as a test writes it: the character, "+" for the right half of a
// wide one, "_" after the character when underlined.
std::string cellsOf(const ScreenModel& model, int row, int first, int count) {
    // Each cell adds two characters to the string, so a row of n cells yields 2n characters. The
    // callers' expected strings depend on this width: a blank cell reads as two spaces.
    std::string shown;
    const LineBuffer& line = model.lineAtRow(row);
    for (int column = first; column < first + count; ++column) {
        // `text` holds the code point with rendition flag bits ORed in. `cell_text::codePoint`
        // strips the flags.
        const char32_t text = line.text[column];
        // The right half of a wide character is shown as "+" and nothing else, so no underline
        // mark ever follows it.
        if (text & cell_text::kWideRight) {
            shown += "+ ";
            continue;
        }
        // A cell whose `text` is zero takes its character from `chars`. RenditionMarks shows that
        // a plain ASCII cell stores zero there, while a plain "é" stores 0xE9.
        const char32_t point = text == 0 ? line.chars[column] : cell_text::codePoint(text);
        // Anything outside ASCII is written as "U+" and the decimal value from `std::to_string`.
        // For example, é (0xE9) becomes "U+233" and 中 becomes "U+20013".
        if (point < 0x80) shown += static_cast<char>(point);
        else shown += "U+" + std::to_string(point);
        // Only `kUnderline` gets the "_" mark. Double underline, italics and strikethrough leave
        // no trace in this text.
        if (text & cell_text::kUnderline) shown += "_";
        shown += " ";
    }
    return shown;
}

struct Utf8Case {
    const char* name;
    std::string input;
    int row;
    int column;
    std::string cells;  // cellsOf row 1 from column 1 (empty: not checked)
    // The default is empty, so a case that lists no replies also asserts that the host was sent
    // nothing.
    std::string replies = "";
};

// Rows and columns are 1-based. For example, in "tab to column 9", A sits in column 1, the tab
// moves to the stop at 9, B lands there and the cursor ends at 10. In "character cut by an
// escape", the broken sequence becomes U+65533 in column 1, ESC [1;3H moves to column 3, and q
// leaves the cursor at 4. In "0x9B is no introducer", that byte is read as a UTF-8 continuation
// byte, not as a control.
const Utf8Case kCases[] = {
    {"arrow between letters", "x\xe2\x86\x92y", 1, 4, "x U+8594 y "},
    {"accented letter", "caf\xc3\xa9", 1, 5, "c a f U+233 "},
    {"wide character takes two cells", "\xe4\xb8\xad!", 1, 4, "U+20013 + ! "},
    {"combining mark takes no cell", "e\xcc\x81x", 1, 3, "e x "},
    {"invalid byte", "a\xff" "b", 1, 4, "a U+65533 b "},
    {"continuation without a lead", "a\x80" "b", 1, 4, "a U+65533 b "},
    {"character cut by a letter", "\xe2\x86" "z", 1, 3, "U+65533 z "},
    {"character cut by an escape", "\xe2\x86\x1b[1;3Hq", 1, 4, "U+65533   q "},
    {"overlong form", "\xc0\xaf.", 1, 3, "U+65533 . "},
    {"surrogate", "\xed\xa0\x80.", 1, 3, "U+65533 . "},
    {"0x9B is no introducer", "\xe2\x9b\x94" "5", 1, 4, "U+9940 + 5 "},
    {"line drawing through G1 and SO, SI", "\x1b)0\x0eqx\x0fq", 1, 4, "U+9472 U+9474 q "},
    {"tab to column 9", "A\tB", 1, 10, "A               B "},
    {"tab at the end stays in the last column", "\x1b[1;78H\t\t", 1, 80, ""},
    {"underline", "\x1b[4ma\x1b[24mb", 1, 3, "a_ b "},
    {"position report", "\x1b[9;17H\x1b[6n", 9, 17, "", "\x1b[9;17R"},
    {"status", "\x1b[5n", 1, 1, "", "\x1b[0n"},
    {"column absolute", "\x1b[3;5H\x1b[20G", 3, 20, ""},
    {"row absolute", "\x1b[3;5H\x1b[20d", 20, 5, ""},
    {"previous line (not a character set here)", "\x1b[5;5H\x1b[2F", 3, 1, ""},
    {"insert characters", "abcd\x1b[1;2H\x1b[2@", 1, 2, "a     b c d "},
    {"delete characters", "abcd\x1b[1;2H\x1b[2P", 1, 2, "a d     "},
    {"erase characters", "abcd\x1b[1;2H\x1b[2X", 1, 2, "a     d "},
    {"erase to line start", "abcd\x1b[1;2H\x1b[1K", 1, 2, "    c d "},
    {"repeat the last character", "ab\x1b[3b", 1, 6, "a b b b b "},
    {"insert mode pushes the line right", "abc\x1b[1G\x1b[4hXY\x1b[4lZ", 1, 4, "X Y Z b c   "},
    {"tabs forward", "\x1b[2I", 1, 17, ""},
    {"reverse index ends a pending wrap", "\x1b[1;1H" + std::string(80, 'x') + "\x1bMY", 1, 80, ""},
    {"tabs backward", "\x1b[30G\x1b[2Z", 1, 17, ""},
    {"tab backward from the first stop", "\x1b[5G\x1b[Z", 1, 1, ""},
    {"cursor saved and restored", "\x1b[3;5H\x1b[s\x1b[10;10H\x1b[u", 3, 5, ""},
    {"a private marker is no rendition", "\x1b[>4;2mA\x1b[>4;m", 1, 2, "A "},
    {"nor a device attributes request", "\x1b[>c\x1b[=c", 1, 1, "", ""},
    {"full reset", "\x1b[4h\x1b[?7l\x1b[3gab\x1b[5;9H\x1b" "cA\tB", 1, 10, "A               B "},
    {"operating system command skipped", "\x1b]0;user@host: ~\x07" "A", 1, 2, "A "},
    {"control string ended by ESC \\", "\x1bPq#0;2\x1b\\B", 1, 2, "B "},
    {"extended colours skipped whole", "\x1b[38;5;4mA", 1, 2, "A "},
    // No half of a wide character is left standing alone.
    {"text over the right half blanks the left", "\xe4\xb8\xad\x1b[1;2Hx", 1, 3, "  x "},
    {"text over the left half blanks the right", "\xe4\xb8\xad\x1b[1;1Hx", 1, 2, "x     "},
    {"erase in line from the right half", "a\xe4\xb8\xad" "b\x1b[1;3H\x1b[K", 1, 3, "a         "},
    {"erase to line start up to the left half", "a\xe4\xb8\xad" "b\x1b[1;2H\x1b[1K", 1, 2, "      b "},
    {"erase characters over the left half", "\xe4\xb8\xad" "b\x1b[1;1H\x1b[X", 1, 1, "    b "},
    {"erase in display over the right half", "\xe4\xb8\xad" "b\x1b[1;2H\x1b[1J", 1, 2, "    b "},
    {"insert at the right half", "a\xe4\xb8\xad" "b\x1b[1;3H\x1b[@", 1, 3, "a       b "},
    {"delete at the left half", "a\xe4\xb8\xad" "b\x1b[1;2H\x1b[P", 1, 2, "a   b "},
    {"delete from the middle of one", "a\xe4\xb8\xad" "bc\x1b[1;3H\x1b[P", 1, 3, "a   b c "},
    {"a sequence longer than the collector ends at its final",
     "\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1mA", 1, 2, "A "},
};

TEST(Vt100Utf8, Cases) {
    // `SCOPED_TRACE` tags every failure with the case name, because one loop runs all the cases.
    for (const Utf8Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The callback runs once for each way `feedEveryWay` feeds the input, so a split inside a
        // UTF-8 sequence or an escape must give the same screen.
        feedEveryWay<Utf8Terminal>(c.input, [&](Utf8Terminal& t) {
            // Each input ends complete, so the interpreter must not still be holding a
            // half-collected sequence. This is also how the over-long parameter list is shown to
            // end at its final byte.
            EXPECT_FALSE(t.interpreter.collecting());
            // The model counts from zero and the cases from one, hence the +1.
            EXPECT_EQ(t.model.cursorRow() + 1, c.row);
            EXPECT_EQ(t.model.cursorColumn() + 1, c.column);
            if (!c.cells.empty()) {
                // Forty columns are rendered, but only as many characters as the expected string
                // has are compared. Cells past that point are not checked.
                EXPECT_EQ(cellsOf(t.model, 0, 0, 40).substr(0, c.cells.size()), c.cells);
            }
            EXPECT_EQ(t.output.replies, c.replies);
        });
    }
}

// Worked example for "100 characters wrap": 80 x's fill row 1. The 81st character wraps, and 20
// y's land in columns 1–20 of row 2, leaving the cursor at column 21.
TEST(Vt100Utf8, LongLinesWrap) {
    struct WrapCase {
        const char* name;
        std::string input;
        int row;
        int column;
        std::string row2;  // the start of row 2
    } const cases[] = {
        {"100 characters wrap", std::string(80, 'x') + std::string(20, 'y'), 2, 21, "yyy"},
        {"exactly a line waits for the next character", std::string(80, 'x'), 1, 80, "   "},
        {"so does a line ended by a multi-byte character", std::string(79, 'x') + "\xc3\xa9", 1, 80, "   "},
        {"a multi-byte character after a full line wraps", std::string(80, 'x') + "\xc3\xa9", 2, 2, "\x82  "},
        {"a line ended by CR LF leaves no empty line", std::string(80, 'x') + "\r\nz", 2, 2, "z  "},
        {"without wrap the last column is overwritten", "\x1b[?7l" + std::string(80, 'x') + "yz", 1, 80, "   "},
        {"wrap on again", "\x1b[?7l\x1b[?7h" + std::string(81, 'x'), 2, 2, "x  "},
        {"a wide character at the last column goes to the next line",
         std::string(79, 'x') + "\xe4\xb8\xad", 2, 3, "\x3f  "},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        feedEveryWay<Utf8Terminal>(c.input, [&](Utf8Terminal& t) {
            EXPECT_EQ(t.model.cursorRow() + 1, c.row);
            EXPECT_EQ(t.model.cursorColumn() + 1, c.column);
            // `row2` is compared from column 0 over its own length. Three spaces mean row 2
            // received nothing and no wrap happened.
            EXPECT_EQ(rowText(t.model, 1, 0, static_cast<int>(c.row2.size())), c.row2);
        });
    }
}

// Each case is fed once, whole, and only columns 77–80 are examined.
TEST(Vt100Utf8, WideCharactersAtTheRightMargin) {
    struct MarginCase {
        const char* name;
        std::string input;
        std::string cells;  // columns 77-80
    } const cases[] = {
        {"without wrap a wide character takes the last two columns", "\x1b[?7l" + std::string(79, 'x') + "\xe4\xb8\xad",
         "x x U+20013 + "},
        {"without wrap the last column overwrites its right half",
         "\x1b[?7l" + std::string(78, 'x') + "\xe4\xb8\xady", "x x   y "},
        {"one pushed off the end by an insert goes whole",
         std::string(78, 'x') + "\xe4\xb8\xad\x1b[1;1H\x1b[@", "x x x   "},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.name);
        Utf8Terminal t;
        t.feed(c.input);
        // 76 is the zero-based index of column 77.
        EXPECT_EQ(cellsOf(t.model, 0, 76, 4), c.cells);
    }
}

TEST(Vt100Utf8, WrapOnTheLastRowScrolls) {
    // "top" goes on row 1. Then 85 w's start on row 25: 80 fill it, and the next one wraps at the
    // bottom, scrolling the screen by one line.
    Utf8Terminal t;
    t.feed("top\x1b[25;1H" + std::string(85, 'w'));
    EXPECT_EQ(t.model.cursorRow() + 1, 25);
    EXPECT_EQ(t.model.cursorColumn() + 1, 6);
    // The first 80 w's are now on row 24 (index 23), and the remaining 5 leave the cursor at
    // column 6 of row 25.
    EXPECT_EQ(rowText(t.model, 23, 0, 3), "www");
    // `EXPECT_NE` is used because the scroll moved "top" off row 1. What replaced it is not
    // checked.
    EXPECT_NE(rowText(t.model, 0, 0, 3), "top");
}

// Text whose characters end at and cross the last column, split between
// reads in every way, in batches that end at each scroll as the data path
// runs them: every cell, the cursor and the colours come out the same.
TEST(Vt100Utf8, TextComesOutTheSameHoweverItIsRead) {
    // Some entries here are broken UTF-8 on purpose: overlong, surrogate, beyond U+10FFFF, lone
    // continuation, truncated lead, and C1 as two bytes. Their handling must not depend on where a
    // read boundary falls.
    static const char* const kText[] = {
        "word ", "x", "caf\xc3\xa9", "\xe2\x86\x92", "\xe4\xb8\xad", "\xf0\x9f\x98\x80", "e\xcc\x81",
        "\xef\xbc\xa1",  // full-width A
        "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff", "\x80", "\xe2\x86", "\xc3", "\x7f", "\xc2\x9b",
    };
    // The cursor moves to columns 77–80 force characters to end at, and cross, the right margin.
    // Wrap mode is toggled so both margin behaviours occur.
    static const char* const kControls[] = {
        "\r\n", "\t", "\b", "\x1b[4m", "\x1b[24m", "\x1b(0", "\x1b(B", "\x1b[?7l", "\x1b[?7h", "\x1b[2b",
        "\x1b[33;44m", "\x1b[1;77H", "\x1b[25;79H", "\x1b[7;80H",
    };
    // A fixed seed makes the input the same on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::string input;
    // The input is built up to at least 20000 bytes. About one pick in eight is a control; the
    // rest are text.
    while (input.size() < 20000) {
        if (random() % 8 == 0) input += kControls[random() % std::size(kControls)];
        else input += kText[random() % std::size(kText)];
    }

    // `Shown` holds everything compared between the feeding strategies: every cell's bytes, marks,
    // both colour planes, and the cursor. The defaulted `==` compares all of them field by field.
    struct Shown {
        std::vector<std::uint8_t> chars;
        std::vector<char32_t> text;
        std::vector<Rgb> colours;
        int row, column;
        bool operator==(const Shown&) const = default;
    };
    // `pieceSize` is called once per read, so it can return a fixed length or a fresh random one
    // each time.
    auto feedInPieces = [&](auto pieceSize) {
        Utf8Terminal t;
        const std::span<const std::uint8_t> bytes = testing::bytesOf(input);
        // A batch is opened before the first feed and closed after the last. In between, it is
        // reopened only where a scroll happened.
        t.model.beginBatch();
        for (std::size_t at = 0; at < bytes.size();) {
            // `std::min` trims the last read so it never runs past the end of the input.
            const std::span<const std::uint8_t> read = bytes.subspan(at, std::min(pieceSize(), bytes.size() - at));
            for (std::size_t taken = 0; taken < read.size();) {
                // `feed` returns how many bytes it took, which can be fewer than offered. The
                // inner loop keeps feeding the rest of the same read until all of it is consumed.
                taken += t.interpreter.feed(read.subspan(taken));
                // When a scroll happened in the batch, the batch is ended and a new one begun
                // before feeding continues. This is how the result is shown to survive a batch
                // boundary at each scroll.
                if (!t.model.scrolledInBatch()) continue;
                t.model.endBatch();
                t.model.beginBatch();
            }
            at += read.size();
        }
        t.model.endBatch();
        Shown shown{{}, {}, {}, t.model.cursorRow(), t.model.cursorColumn()};
        for (int row = 0; row < t.model.rows(); ++row) {
            const LineBuffer& line = t.model.lineAtRow(row);
            shown.chars.insert(shown.chars.end(), line.chars.begin(), line.chars.end());
            shown.text.insert(shown.text.end(), line.text.begin(), line.text.end());
            shown.colours.insert(shown.colours.end(), line.foreground.begin(), line.foreground.end());
            shown.colours.insert(shown.colours.end(), line.background.begin(), line.background.end());
        }
        return shown;
    };
    // A piece size of 1 << 20 exceeds the input, so the whole text goes in one read. That result
    // is the reference.
    const Shown whole = feedInPieces([] { return std::size_t{1} << 20; });
    EXPECT_EQ(feedInPieces([] { return std::size_t{1}; }), whole) << "a byte at a time";
    std::mt19937 sizes(11);
    // Reads of 1 to 300 bytes come from a second seeded generator, so the input text and its split
    // points vary independently.
    EXPECT_EQ(feedInPieces([&] { return std::size_t{1} + sizes() % 300; }), whole) << "in pieces";
}

TEST(Vt100Utf8, ScreenFollowsTheWindowsGrid) {
    Utf8Terminal t;
    // The grid is set to 30 rows by 132 columns before any input arrives.
    t.model.setScreenSize(30, 132);
    // CUP to 99;999 is held inside the grid, so the position report names 30;132.
    t.feed("\x1b[99;999H\x1b[6n");
    EXPECT_EQ(t.output.replies, "\x1b[30;132R");
    t.feed("\r\n");
    // CR LF on the last row scrolls instead of moving below it, so the cursor stays on row 30.
    EXPECT_EQ(t.model.cursorRow() + 1, 30);
}

// `titles` lists every title handed to the output, in order. An empty list means the host named
// nothing.
TEST(Vt100Utf8, TheHostNamesTheWindow) {
    struct TitleCase {
        const char* name;
        std::string input;
        std::vector<std::string> titles;
    } const cases[] = {
        {"ended by BEL", "\x1b]0;user@host: ~\x07", {"user@host: ~"}},
        {"ended by ESC \\", "\x1b]2;caf\xc3\xa9\x1b\\", {"caf\xc3\xa9"}},
        {"controls left out", "\x1b]2;a\tb\x7f" "c\x07", {"abc"}},
        {"cut at its limit", "\x1b]2;" + std::string(300, 'x') + "\x07", {std::string(kTitleLimit - 2, 'x')}},
        {"the icon's name is not the window's", "\x1b]1;icon\x07", {}},
        {"cancelled", "\x1b]2;gone\x18", {}},
        {"other strings name nothing", "\x1bP2;no\x1b\\", {}},
    };
    // Each case is checked under every feeding split, so a title terminator or a UTF-8 byte can be
    // cut between reads.
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        feedEveryWay<Utf8Terminal>(c.input, [&](Utf8Terminal& t) { EXPECT_EQ(t.output.titles, c.titles); });
    }
}

// "clear" ends with ESC [ 3 J: the lines kept above the screen go, the
// screen stays.
TEST(Vt100Utf8, EraseSavedLinesForgetsTheScrollbackOnly) {
    // The case names say the UTF-8 host's "clear" ends with ESC [ 3 J, and this test checks that
    // sequence.
    Utf8Terminal t;
    Scrollback kept;
    // The scrollback is attached before any text is fed, so lines scrolled off from here on are
    // kept.
    t.model.setScrolledOffLines(&kept);
    // `rows() + 1` lines of "old" followed by CR LF push at least one line off the top. The
    // `ASSERT_GT` below guards that precondition.
    for (int line = 0; line <= t.model.rows(); ++line) t.feed("old\r\n");
    t.feed("new");
    ASSERT_GT(kept.size(), 0);
    t.feed("\x1b[3J");
    EXPECT_EQ(kept.size(), 0);
    // The last row still reads "new", showing ESC [ 3 J left the screen itself untouched.
    EXPECT_EQ(cellsOf(t.model, t.model.rows() - 1, 0, 3), "n e w ");
}

TEST(Vt100Utf8, MouseModes) {
    Utf8Terminal t;
    // 1002 selects drag tracking and 1006 turns on decimal reports. The two are independent
    // settings.
    t.feed("\x1b[?1002h\x1b[?1006h");
    EXPECT_EQ(t.interpreter.mouseTracking(), MouseTracking::Drags);
    EXPECT_TRUE(t.interpreter.mouseDecimal());
    t.feed("\x1b[?1003h");
    EXPECT_EQ(t.interpreter.mouseTracking(), MouseTracking::Moves);
    // Resetting 1000 turns tracking off even though 1003 was the mode last set.
    t.feed("\x1b[?1000l");
    EXPECT_EQ(t.interpreter.mouseTracking(), MouseTracking::Off);
    // ESC c after 1000h also ends tracking.
    t.feed("\x1b[?1000h\x1b" "c");
    EXPECT_EQ(t.interpreter.mouseTracking(), MouseTracking::Off);

    // A Kov-32 host's VT100 has no mouse.
    testing::TestTerminal<Vt100Interpreter> kov32;
    // On the default host profile, 1000h is ignored and tracking stays off.
    kov32.feed("\x1b[?1000h");
    EXPECT_EQ(kov32.interpreter.mouseTracking(), MouseTracking::Off);
}

TEST(Vt100Utf8, FullResetRestoresTheStartingState) {
    Utf8Terminal t;
    // This sets red, underline and reverse; application cursor keys; bracketed paste; application
    // keypad; a 5–9 scrolling region; and line drawing in G1 invoked by SO. Then ESC c clears all
    // of it.
    t.feed("\x1b[31;4;7m\x1b[?1h\x1b[?2004h\x1b=\x1b[5;9r\x1b)0\x0e\x1b" "c");
    EXPECT_EQ(t.interpreter.attribute(), kInitialAttribute);
    EXPECT_EQ(t.model.attribute(), kInitialAttribute);
    EXPECT_FALSE(t.interpreter.cursorKeysApplication());
    EXPECT_FALSE(t.interpreter.keypadApplication());
    EXPECT_FALSE(t.interpreter.bracketedPaste());
    EXPECT_TRUE(t.interpreter.autowrap());
    EXPECT_EQ(t.interpreter.regionTop(), 1);
    EXPECT_EQ(t.interpreter.regionBottom(), t.model.rows());
    // The q prints as q, not as a line-drawing symbol, which shows the character-set state was
    // reset too.
    t.feed("q");
    EXPECT_EQ(cellsOf(t.model, 0, 0, 2), "q   ");
}

TEST(Vt100Utf8, Renditions) {
    struct RenditionCase {
        const char* name;
        const char* input;
        // The foreground is the low nibble and the background the high nibble. For example, in
        // 0x14, 31 gave foreground 4 and 44 gave background 1.
        int attribute;  // the interpreter's colours
        // With reverse on, the model draws with the nibbles swapped, so 0x14 becomes 0x41. The
        // interpreter's own attribute stays 0x14.
        int shown;      // what the model draws with (reverse swaps)
    } const cases[] = {
        {"reverse swaps the colours", "\x1b[31;44;7m", 0x14, 0x41},
        {"reverse off", "\x1b[31;44;7m\x1b[27m", 0x14, 0x14},
        {"bright foreground", "\x1b[93m", 0x0e, 0x0e},
        {"bright background", "\x1b[104m", 0x97, 0x97},
        {"default colours", "\x1b[31;44m\x1b[39;49m", 0x07, 0x07},
        {"no parameters resets", "\x1b[1;4;7m\x1b[m", 0x07, 0x07},
        // The sixteen basic colours of the palette are the attribute's.
        {"palette index of a basic colour", "\x1b[38;5;1m", 0x04, 0x04},
        {"palette index of a bright colour", "\x1b[48;5;12m", 0x97, 0x97},
        {"colons as separators", "\x1b[38:5:2m", 0x02, 0x02},
        {"index out of range skipped", "\x1b[38;5;300;4m", 0x07, 0x07},
        {"missing values skipped", "\x1b[31m\x1b[38;2;1;2m", 0x04, 0x04},
        {"the renditions after it still count", "\x1b[38;5;0;44m", 0x10, 0x10},
    };
    for (const RenditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Utf8Terminal t;
        t.feed(c.input);
        EXPECT_EQ(t.interpreter.attribute(), c.attribute);
        EXPECT_EQ(t.model.attribute(), c.shown);
        // A default-built `ColourTables` supplies the palette. The model's current colours must be
        // the entries indexed by the drawn attribute's two nibbles.
        const ColourTables tables;
        EXPECT_EQ(t.model.currentForeground(), tables.foreground[c.shown & 0x0F]);
        EXPECT_EQ(t.model.currentBackground(), tables.background[c.shown >> 4]);
    }
}

// 256-colour and 24-bit colours are drawn as themselves.
TEST(Vt100Utf8, ColoursBeyondTheSixteen) {
    const ColourTables tables;
    // Foreground entry 7 and background entry 0 are the colours in effect after reset. The cases
    // expect them wherever a plane is left at its default.
    const Rgb white = tables.foreground[7];
    const Rgb black = tables.background[0];
    struct ColourCase {
        const char* name;
        const char* input;
        Rgb foreground;
        Rgb background;
    } const cases[] = {
        {"colour cube", "\x1b[38;5;196m", rgb(255, 0, 0), black},
        {"colour cube, middle", "\x1b[48;5;110m", white, rgb(135, 175, 215)},
        {"grey ramp", "\x1b[38;5;244m", rgb(128, 128, 128), black},
        {"24-bit colour", "\x1b[48;2;10;20;230m", white, rgb(10, 20, 230)},
        {"24-bit with colons, no colour space", "\x1b[38:2::1:2:3m", rgb(1, 2, 3), black},
        {"24-bit with colons and a colour space", "\x1b[38:2:0:1:2:3m", rgb(1, 2, 3), black},
        {"components held to 255", "\x1b[38;2;300;2;3m", rgb(255, 2, 3), black},
        {"both planes", "\x1b[38;2;255;0;0;48;2;0;0;238m", rgb(255, 0, 0), rgb(0, 0, 238)},
        {"reverse swaps them", "\x1b[38;2;1;2;3;48;2;4;5;6;7m", rgb(4, 5, 6), rgb(1, 2, 3)},
        {"a basic colour replaces one", "\x1b[38;5;196m\x1b[32m", tables.foreground[2], black},
        {"the default colour replaces one", "\x1b[48;5;196m\x1b[49m", white, black},
        {"reset ends them", "\x1b[38;5;196;48;5;21m\x1b[0m", white, black},
        {"dim: two thirds of the way to the colour", "\x1b[2m", rgb(133, 133, 133), black},
        {"22 ends dim", "\x1b[2;22m", white, black},
        {"hidden: the background's colour", "\x1b[48;5;21;8m", rgb(0, 0, 255), rgb(0, 0, 255)},
        {"28 shows it again", "\x1b[8;28m", white, black},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        Utf8Terminal t;
        // An "x" is printed after each sequence, so the colours are checked both as current state
        // and as stored in the first cell.
        t.feed(std::string(c.input) + "x");
        EXPECT_EQ(t.model.currentForeground(), c.foreground);
        EXPECT_EQ(t.model.currentBackground(), c.background);
        EXPECT_EQ(t.model.lineAtRow(0).foreground[0], c.foreground);
        EXPECT_EQ(t.model.lineAtRow(0).background[0], c.background);
    }
    // The saved cursor keeps them.
    Utf8Terminal t;
    // ESC 7 saves the cursor with its 24-bit foreground, SGR 0 clears it, and ESC 8 brings the
    // saved colour back.
    t.feed("\x1b[38;2;9;8;7m\x1b" "7\x1b[m\x1b" "8");
    EXPECT_EQ(t.model.currentForeground(), rgb(9, 8, 7));
}

// Italics, strikethrough and the two underlines are marks of the cells.
TEST(Vt100Utf8, RenditionMarks) {
    Utf8Terminal t;
    // Each letter is printed under a different mix of marks. The "p" after 24m carries none, and
    // the final é is printed after a full reset.
    t.feed("\x1b[3mi\x1b[23;9ms\x1b[29;21md\x1b[4mu\x1b[24mp\x1b[3;9;4mA\x1b[m\xc3\xa9");
    const LineBuffer& line = t.model.lineAtRow(0);
    using namespace cell_text;
    // Marks are bits ORed into the code point in `text`, so one compare checks the character and
    // all of its marks.
    EXPECT_EQ(line.text[0], U'i' | kItalic);
    EXPECT_EQ(line.text[1], U's' | kStrikethrough);
    EXPECT_EQ(line.text[2], U'd' | kDoubleUnderline);
    EXPECT_EQ(line.text[3], U'u' | kUnderline);
    EXPECT_EQ(line.text[4], char32_t{0});
    EXPECT_EQ(line.text[5], U'A' | kItalic | kStrikethrough | kUnderline);
    EXPECT_EQ(line.text[6], char32_t{0xE9});
}

TEST(Vt100Utf8, LinesInsertedAndDeletedInsideTheRegion) {
    Utf8Terminal t;
    // Rows 1–6 hold A–F, and the cursor ends on row 7.
    for (char label = 'A'; label <= 'F'; ++label) t.feed(std::string(1, label) + "\r\n");
    // The region is rows 1–5, and the cursor is at row 2, column 3. IL adds a blank line at row 2,
    // pushing B–D down. E falls off the region's bottom, and F on row 6 stays outside the region.
    t.feed("\x1b[1;5r\x1b[2;3H\x1b[L");
    std::string column;
    for (int row = 0; row < 6; ++row) column += static_cast<char>(t.model.lineAtRow(row).chars[0]);
    EXPECT_EQ(column, "A BCDF");
    // Inserting the line also sent the cursor to the first column.
    EXPECT_EQ(t.model.cursorColumn(), 0);
    // DL 2 at row 2 removes the blank line and B. C and D move up, and two blank lines fill rows
    // 4–5 at the region's bottom.
    t.feed("\x1b[2M");
    column.clear();
    for (int row = 0; row < 6; ++row) column += static_cast<char>(t.model.lineAtRow(row).chars[0]);
    EXPECT_EQ(column, "ACD  F");
}

TEST(Vt100Utf8, ModesTheKeyboardFollows) {
    Utf8Terminal t;
    EXPECT_FALSE(t.interpreter.keypadApplication());
    // 1h sets application cursor keys, ESC = sets the keypad's application mode, and 2004h sets
    // bracketed paste.
    t.feed("\x1b[?1h\x1b=\x1b[?2004h");
    EXPECT_TRUE(t.interpreter.cursorKeysApplication());
    EXPECT_TRUE(t.interpreter.keypadApplication());
    EXPECT_TRUE(t.interpreter.bracketedPaste());
    // One sequence clears both 1 and 2004, and ESC > returns the keypad to numeric mode.
    t.feed("\x1b[?1;2004l\x1b>");
    EXPECT_FALSE(t.interpreter.cursorKeysApplication());
    EXPECT_FALSE(t.interpreter.keypadApplication());
    EXPECT_FALSE(t.interpreter.bracketedPaste());
    // A Kov-32 host's keypad is in application mode, as its VT100 has it.
    testing::TestTerminal<Vt100Interpreter> kov32;
    EXPECT_TRUE(kov32.interpreter.keypadApplication());
}

// A UTF-8 host's terminal whose scrolled-off lines are kept.
struct KeepingTerminal : Utf8Terminal {
    // The scrollback is built with 100 as its argument before `view` is built, because members are
    // initialised in declaration order.
    Scrollback kept{100};
    ScrollbackView view{model, kept};
    // The scrollback is attached at construction, so lines scroll into `kept` from the first feed.
    KeepingTerminal() { model.setScrolledOffLines(&kept); }

    // Everything kept and on the screen, copied and pasted as UTF-8 (line
    // ends CR), the empty lines at the end left off.
    std::string copiedAll() const {
        Selection selection;
        // The selection runs by whole lines, from the oldest kept line to the last screen row.
        selection.begin({view.oldestLine(), 0}, SelectBy::Line);
        selection.extendTo({view.numberAtRow(model.rows() - 1), 0});
        const std::vector<std::uint8_t> bytes = pastedBytes(selection.text(view, unicodeText), TextEncoding::Utf8, false);
        std::string text(bytes.begin(), bytes.end());
        // Each empty trailing row contributes a CR, so trailing CRs are trimmed. If the text is
        // nothing but CRs, `find_last_not_of` returns npos, npos + 1 wraps to 0, and the string
        // becomes empty.
        text.erase(text.find_last_not_of('\r') + 1);
        return text;
    }
};

TEST(Vt100Utf8, AlternateScreenLeavesTheMainScreenAsItWas) {
    struct ScreenCase {
        const char* name;
        const char* enter;
        const char* leave;
        int row;  // the cursor after leaving
        int column;
        const char* again;  // row 10 from column 3 when entered again
    } const cases[] = {
        {"1049 saves and restores the cursor", "\x1b[?1049h", "\x1b[?1049l", 2, 6, " "},
        {"1047 leaves the cursor and a clean screen", "\x1b[?1047h", "\x1b[?1047l", 10, 4, " "},
        {"47 only switches", "\x1b[?47h", "\x1b[?47l", 10, 4, "x"},
    };
    // The program saves a cursor of its own too.
    std::string fullScreen = "\x1b[H\x1b[2J\x1b[5;5H\x1b" "7";
    // Thirty lines of "hidden" scroll the alternate screen. The check on `kept` below shows none
    // of them reached the scrollback.
    for (int line = 0; line < 30; ++line) fullScreen += "hidden\r\n";
    fullScreen += "\x1b[10;3Hx";
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompt leaves the main cursor at row 2, column 6, which is what 1049 restores. With
        // 1047 and 47 the cursor stays after the x at row 10, column 4.
        const std::string input = std::string("one\r\ntwo$ ") + c.enter + fullScreen + c.leave;
        feedEveryWay<KeepingTerminal>(input, [&](KeepingTerminal& t) {
            EXPECT_FALSE(t.model.alternateScreenShown());
            EXPECT_EQ(rowText(t.model, 0, 0, 4), "one ");
            EXPECT_EQ(rowText(t.model, 1, 0, 6), "two$  ");
            // Row 10 of the main screen is blank, because the x was drawn only on the alternate
            // screen.
            EXPECT_EQ(rowText(t.model, 9, 0, 3), "   ");
            EXPECT_EQ(t.kept.kept(), 0);  // nothing of the full-screen program kept
            EXPECT_EQ(t.model.cursorRow() + 1, c.row);
            EXPECT_EQ(t.model.cursorColumn() + 1, c.column);
            t.feed(c.enter);
            // On re-entry, 1047 and 1049 show an erased alternate screen, while 47 still shows the
            // x left on it.
            EXPECT_EQ(rowText(t.model, 9, 2, 1), c.again);
        });
    }
}

TEST(Vt100Utf8, AFullResetShowsTheMainScreen) {
    Utf8Terminal t;
    t.feed("\x1b[?1049h\x1b" "c");
    EXPECT_FALSE(t.model.alternateScreenShown());
}

TEST(Vt100Utf8, AlternateScreenThroughAResize) {
    KeepingTerminal t;
    // 1049 saves the cursor at row 20, column 70 of the 25 by 80 grid before "alt" goes on the
    // alternate screen.
    t.feed("main\x1b[20;70H\x1b[?1049h\x1b[25;80Halt");
    // The grid shrinks while the alternate screen is shown, so the saved cursor lies outside the
    // new bounds.
    t.model.setScreenSize(10, 40);
    t.feed("\x1b[99;99Hend\x1b[?1049l");
    EXPECT_EQ(rowText(t.model, 0, 0, 4), "main");
    // The cursor saved on the bigger screen comes back inside the smaller one.
    EXPECT_EQ(t.model.cursorRow() + 1, 10);
    EXPECT_EQ(t.model.cursorColumn() + 1, 40);
    // After growing back, entering and leaving again saves and restores 10;40. The report shows
    // the cursor was not moved back to 20;70.
    t.model.setScreenSize(25, 80);
    t.feed("\x1b[?1049h\x1b[?1049l\x1b[6n");
    EXPECT_EQ(t.output.replies, "\x1b[10;40R");
}

TEST(Vt100Utf8, AfterTheGridShrankTheCursorIsOnIt) {
    Utf8Terminal t;
    t.feed("\x1b[25;70Hx");
    // Shrinking the grid leaves the cursor past its edge. The "y" that follows lands on the last
    // row, in the last column.
    t.model.setScreenSize(10, 40);
    // The CR LF then scrolls one line, which moves "y" up to row 9 (index 8), and "z" leaves the
    // cursor at column 2 of row 10.
    t.feed("y\r\nz");
    // "y" at the last column of the last row, then a scroll.
    EXPECT_EQ(rowText(t.model, 8, 39, 1), "y");
    EXPECT_EQ(t.model.cursorRow() + 1, 10);
    EXPECT_EQ(t.model.cursorColumn() + 1, 2);
}

TEST(Vt100Utf8, WrappedLinesCopyAsOneLine) {
    // 100 characters in 80 columns wrap onto a second row with 20 c's.
    const std::string hundred = std::string(40, 'a') + std::string(40, 'b') + std::string(20, 'c');
    struct CopyCase {
        const char* name;
        std::string input;
        std::string copied;
    } const cases[] = {
        {"100 characters in 80 columns", hundred + "\r\n", hundred},
        {"a line ended by the host keeps its break", std::string(80, 'x') + "\r\nnext", std::string(80, 'x') + "\rnext"},
        {"blanks at the wrap are text", std::string(78, 'a') + "    b", std::string(78, 'a') + "    b"},
        {"blanks at the end of a line are not", "ab   \r\ncd", "ab\rcd"},
        {"a wide character moved to the next row leaves no blank", std::string(79, 'x') + "\xe4\xb8\xad",
         std::string(79, 'x') + "\xe4\xb8\xad"},
        {"a wrapped line in the scrollback", hundred + std::string(30, '\n') + "\rlast",
         hundred + std::string(30, '\r') + "last"},
        {"erasing the end of the row ends the line", hundred + "\x1b[1;50H\x1b[K",
         hundred.substr(0, 49) + "\r" + hundred.substr(80)},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeepingTerminal t;
        t.feed(c.input);
        EXPECT_EQ(t.copiedAll(), c.copied);
    }
}

TEST(Vt100Utf8, ATripleClickTakesAWrappedLineWhole) {
    KeepingTerminal t;
    // A 201-character line spans rows 2–4 (index 1–3): 80, 80 and 41 cells.
    const std::string line = std::string(100, 'w') + " " + std::string(100, 'v');
    t.feed("before\r\n" + line + "\r\nafter");
    for (int row : {1, 2, 3}) {
        Selection selection;
        // A line selection started from any of the three rows, even mid-row, must take the whole
        // wrapped line.
        selection.begin({t.view.numberAtRow(row), 5}, SelectBy::Line);
        const std::u32string text = selection.text(t.view, unicodeText);
        // Every character is ASCII, so narrowing each `char32_t` to `char` is exact.
        EXPECT_EQ(std::string(text.begin(), text.end()), line) << "row " << row;
    }
}

}  // namespace
}  // namespace kov::gc
