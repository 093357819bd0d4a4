// Selecting by character, word and line over the screen and the scrollback,
// the text copied, and that text pasted back as the bytes the host sent.
#include <gtest/gtest.h>

#include "kovgc/emulation/paste_text.h"
#include "kovgc/emulation/selection.h"
#include "kovgc/emulation/view_painter.h"
#include "kovgc/tests/scrollback_fixture.h"

namespace kov::gc {
namespace {

// A 3 x 20 screen that keeps 10 lines.
struct Terminal : testing::ScrollingTerminal {
    Terminal() : ScrollingTerminal(3, 20, 10) {}
    // Turns a screen row into the line's number, so a selection stays on its text when the screen
    // scrolls.
    CellPoint at(int row, int column) const { return {view.numberAtRow(row), column}; }
    // Copies the selection as unbracketed code page 437 bytes, so line breaks in the expected text
    // appear as CR.
    std::string copied(const Selection& selection) const {
        const std::u32string text = selection.text(view, cp437Text);
        const std::vector<std::uint8_t> bytes = pastedBytes(text, TextEncoding::Cp437, false);
        return {bytes.begin(), bytes.end()};
    }
};

TEST(Selection, CopiesWhatWasSelectedByCharacterWordAndLine) {
    struct Case {
        const char* name;
        SelectBy unit;
        CellPoint from;  // row, column on the screen below
        CellPoint to;
        const char* text;
    };
    // Screen:  "ls -l /tmp/x.txt"
    //          "total 8   "
    //          "done"
    const Case cases[] = {
        {"one cell, not dragged", SelectBy::Character, {0, 3}, {0, 3}, ""},
        {"dragged within a line", SelectBy::Character, {0, 3}, {0, 4}, "-l"},
        {"dragged backwards", SelectBy::Character, {0, 4}, {0, 3}, "-l"},
        {"across lines, blanks left off", SelectBy::Character, {0, 11}, {1, 9}, "x.txt\rtotal 8"},
        {"past the text on the last line", SelectBy::Character, {2, 0}, {2, 15}, "done"},
        {"a word with its punctuation", SelectBy::Word, {0, 8}, {0, 8}, "/tmp/x.txt"},
        {"a blank is a word of its own", SelectBy::Word, {0, 2}, {0, 2}, ""},
        {"words dragged over", SelectBy::Word, {0, 1}, {0, 4}, "ls -l"},
        {"a line", SelectBy::Line, {1, 3}, {1, 3}, "total 8"},
        {"lines dragged over", SelectBy::Line, {1, 3}, {2, 0}, "total 8\rdone"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh terminal so selections do not carry over.
        Terminal terminal;
        terminal.lines({"ls -l /tmp/x.txt", "total 8   ", "done"});
        Selection selection;
        // The case tables keep screen rows in CellPoint's line field; at() turns them into line
        // numbers.
        selection.begin(terminal.at(static_cast<int>(c.from.line), c.from.column), c.unit);
        selection.extendTo(terminal.at(static_cast<int>(c.to.line), c.to.column));
        EXPECT_EQ(terminal.copied(selection), c.text) << c.name;
    }
}

TEST(Selection, KeepsItsTextWhileTheLinesScrollIntoTheScrollback) {
    Terminal terminal;
    terminal.lines({"first", "second", "third"});
    Selection selection;
    // A line selection with no extendTo still covers its line. After "fourth" and "fifth",
    // "second" is in the scrollback yet is still copied.
    selection.begin(terminal.at(1, 0), SelectBy::Line);
    terminal.lines({"fourth", "fifth"});
    EXPECT_EQ(terminal.copied(selection), "second");
    // Scrolling back two lines brings "second" to row 1, and the span's first line is that row's
    // number.
    terminal.view.scrollBack(2);
    EXPECT_EQ(terminal.view.numberAtRow(1), selection.span(terminal.view, cp437Text)->first.line);
}

TEST(Selection, CopiedAndPastedComesBackAsTheBytesTheHostSent) {
    // Code page 437 text with box lines and accents, as a Kov-32 host sends it.
    const std::string sent = "\xC9\xCD\xBB caf\x82 \x9C" "5 \xB0\xDB|x";
    Terminal terminal;
    // The bytes round-trip: shown through the code page, selected as Unicode text, then encoded
    // back to code page 437.
    terminal.lines({sent});
    Selection selection;
    selection.begin(terminal.at(0, 0), SelectBy::Line);
    EXPECT_EQ(terminal.copied(selection), sent);
    // The selection's text holds Unicode characters, not the host's raw bytes.
    EXPECT_EQ(selection.text(terminal.view, cp437Text).substr(0, 3), U"\u2554\u2550\u2557");
}

TEST(Selection, ShowsReversedWhereItCovers) {
    Terminal terminal;
    terminal.lines({"abcd"});
    Selection selection;
    selection.begin(terminal.at(0, 1), SelectBy::Character);
    selection.extendTo(terminal.at(0, 2));
    struct Runs : RunPainter {
        std::vector<std::pair<std::string, bool>> runs;  // text, reversed
        void drawRun(const TextRun& run) override {
            runs.emplace_back(std::string(run.chars.begin(), run.chars.end()), run.background != 0);
        }
    } painter;
    // Paints columns 0 to 4 of row 0. The selected cells 1 and 2 form their own run with a nonzero
    // background, splitting "abcd" into three runs.
    paintView(terminal.view, selection, cp437Text, {0, 0, 0, 4}, painter);
    using Run = std::pair<std::string, bool>;
    EXPECT_EQ(painter.runs, (std::vector<Run>{{"a", false}, {"bc", true}, {"d ", false}}));
}

TEST(PastedBytes, AreTheTextAsTyped) {
    struct Case {
        const char* name;
        std::u32string_view text;
        TextEncoding encoding;
        bool bracketed;
        std::string bytes;
    };
    // Here \n, \r\n and \r each become one CR. Tab stays, and ESC, BEL, DEL and 0x9B are dropped
    // while printable "[31m" remains. In code page 437, "?" replaces characters with no byte.
    // Bracketed text is wrapped in start and end marks, and the ESC inside a pasted end mark is
    // dropped so it cannot end the paste early.
    const Case cases[] = {
        {"line ends become CR", U"a\nb\r\nc\rd", TextEncoding::Utf8, false, "a\rb\rc\rd"},
        {"tabs stay, other controls go", U"a\tb\x1b[31m\x07\x7f\x9b", TextEncoding::Utf8, false, "a\tb[31m"},
        {"UTF-8", U"x\u2192y \u00e9 \U0001F600", TextEncoding::Utf8, false, "x\xE2\x86\x92y \xC3\xA9 \xF0\x9F\x98\x80"},
        {"code page 437, ? for the missing", U"\u00e9\u2192\u2500", TextEncoding::Cp437, false, "\x82?\xC4"},
        {"bracketed", U"ls\n", TextEncoding::Utf8, true, "\x1b[200~ls\r\x1b[201~"},
        {"the end mark cannot be pasted", U"\x1b[201~rm", TextEncoding::Utf8, true, "\x1b[200~[201~rm\x1b[201~"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = pastedBytes(c.text, c.encoding, c.bracketed);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.name;
    }
}

}  // namespace
}  // namespace kov::gc
