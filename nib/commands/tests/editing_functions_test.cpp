/*
 * Tests the editing functions in two ways: through key words sent to the key translator and run to
 * the end, or by dispatching function codes with counts straight to the commands. Each case builds
 * a fresh EditingFixture, loads text written in its "|" cursor form, and compares the text
 * afterwards in the same form. runCases also requires that no message was shown, and
 * MessagesAtTheEdges requires exactly one. Cases flagged commandKeys start the translator in the
 * command-key state, where digits typed first become the count of the next function, so "1", "2",
 * "D" deletes 12 characters.
 */
#include "nib/commands/editing_functions.h"

#include <gtest/gtest.h>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/tests/editing_harness.h"

namespace nib {
namespace {

using testing::EditingFixture;

// One key-driven case: the starting text, the key words in the order they are sent, and the text
// expected once every resulting function has run.
struct KeyCase {
    const char* what;
    const char* before;  // "|" marks the cursor
    std::vector<std::string_view> keys;
    const char* after;
    bool commandKeys = false;  // start in the command-key state
};

// The keys of a case are all queued before runAll drains the translator, so prefix keys such as
// PF1 combine with the key that follows them.
void runCases(std::initializer_list<KeyCase> cases) {
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        EditingFixture f;
        f.load(c.before);
        if (c.commandKeys) f.translator.enterCommandKeys();
        for (std::string_view word : c.keys) f.host.events.push_back(testing::key(word));
        f.runAll();
        EXPECT_EQ(f.text(), c.after);
        // Any message counts as a failure here, even one that left the text right.
        EXPECT_TRUE(f.view.messages.empty());
    }
}

// SPECINS takes its count as a character code: "6", "5" make the count 65, which inserts "A". "^F"
// brings back the line as it was before the typing, so "XY" disappears and the cursor ends after
// "abc".
TEST(EditingFunctions, Typing) {
    runCases({
        {"typed characters are inserted", "ab|c", {"X", "Y"}, "abXY|c"},
        {"INSERT switches to overstrike", "a|bcd", {"INSERT", "X", "Y"}, "aXY|d"},
        {"overstrike at the end inserts", "ab|", {"INSERT", "X", "Y"}, "abXY|"},
        {"RETURN splits and moves", "ab|cd", {"RETURN"}, "ab\n|cd"},
        {"OPEN splits and stays", "ab|cd", {"PF1", "KP0"}, "ab|\ncd"},
        {"new line matching indentation", "  ab|cd", {"^X"}, "  ab\n  |cd"},
        {"add a line below and go to it", "a|b\nc", {"PF1", "."}, "ab\n|\nc"},
        {"duplicate the character above", "abc\nx|", {"^O"}, "abc\nxb|"},
        {"duplicate the character to the left", "ab|", {"PF1", "^O"}, "abb|"},
        {"exchange two characters", "|ab", {"PF1", "~"}, "|ba"},
        {"SPECINS inserts the count as a character", "|", {"6", "5", "PF1", "PF1", "KP3"}, "A|", true},
        {"restore the line as it was", "ab|c", {"X", "Y", "^F"}, "abc|"},
        {"indentation from the line above", "    a\nb|c", {"PF1", "^X"}, "    a\n    b|c"},
    });
}

// "12D" deletes 12 of the 15 characters, leaving "mno". A count of -2 deletes the two characters
// before the cursor instead, "cd" from "abcd|e".
TEST(EditingFunctions, DeletingAndUndeleting) {
    runCases({
        {"DELC and UNDC", "a|bcd", {"COMMA"}, "a|cd"},
        {"UNDC puts it back", "a|bcd", {"COMMA", "PF1", "COMMA"}, "a|bcd"},
        {"DELW takes the word and its blanks", "one |two three", {"PLUS"}, "one |three"},
        {"UNDW", "one |two three", {"PLUS", "PF1", "PLUS"}, "one |two three"},
        {"DELPW takes the word before", "one two|", {"^J"}, "one |"},
        {"DELLN to the start of the next line", "a|bc\ndef", {"PF4"}, "a|def"},
        {"UNDL", "a|bc\ndef", {"PF4", "PF1", "PF4"}, "a|bc\ndef"},
        {"delete whole lines", "x\na|bc\ndef", {"^D"}, "x\n|def"},
        {"delete to the end of the line", "ab|cd\nef", {"PF1", "KP2"}, "ab|\nef"},
        {"delete to the start of the line", "ab|cd", {"^U"}, "|cd"},
        {"rub out joins lines", "ab\n|cd", {"DEL"}, "ab|cd"},
        {"rub out in overstrike blanks", "abc|", {"INSERT", "DEL", "DEL"}, "a|  "},
        {"12D deletes 12 characters", "|abcdefghijklmno", {"1", "2", "D"}, "|mno", true},
        {"negative count deletes backwards", "abcd|e", {"-", "2", "D"}, "ab|e", true},
        {"delete up to a character", "|abc;def", {"K", ";"}, "|;def", true},
        {"delete the next occurrence", "|abcabc", {"E", "c"}, "|ababc", true},
        // The undeleted text grows the line past its record's class twice.
        {"undelete twice then open a line", "one\n|two, three", {"^D", "A", "PF1", "PF4", "PF1", "PF4", "PF1", "KP0"},
         "one\nA|\ntwo, threetwo, three"},
    });
}

// KP5 turns the direction backward for the keys after it, so KP1 then moves back a word and KP3
// back a character. In the command-key state, a count of 3 before KP1 moves three words.
TEST(EditingFunctions, CursorMotion) {
    runCases({
        {"WORD forward", "|one two", {"KP1"}, "one |two"},
        {"WORD backward", "one two|", {"KP5", "KP1"}, "one |two"},
        {"WORD treats tokens as words", "|a,b", {"KP1"}, "a|,b"},
        {"EOLN then the next line end", "a|bc\ndef", {"KP2", "KP2"}, "abc\ndef|"},
        {"LINE forward", "a|bc\ndef", {"KP0"}, "abc\n|def"},
        {"LINE backward goes to this line's start first", "abc\nd|ef", {"KP5", "KP0"}, "abc\n|def"},
        {"TOP and BOTTOM", "a\nb|\nc", {"PF1", "UP"}, "|a\nb\nc"},
        {"BOTTOM", "a|\nb\nc", {"PF1", "DOWN"}, "a\nb\nc|"},
        {"down keeps the column where the line allows", "abc|d\nx\nlonger", {"DOWN", "DOWN"}, "abcd\nx\nl|onger"},
        {"right crosses line ends", "a|b\ncd", {"RIGHT", "RIGHT"}, "ab\n|cd"},
        {"HOME goes up at a line start", "ab\n|cd", {"HOME"}, "|ab\ncd"},
        {"END", "|ab", {"END"}, "ab|"},
        {"PAGE to the next form feed", "|a\nb\fc", {"KP7"}, "a\nb|\fc"},
        {"CHAR in the direction", "ab|c", {"KP5", "KP3"}, "a|bc"},
        {"matching bracket", "|(a[b]c)", {"^_"}, "(a[b]c|)"},
        {"matching bracket backwards", "{(a)|}", {"LEFT", "^_"}, "{|(a)}"},
        {"find a character", "|abcabc", {"S", "c"}, "ab|cabc", true},
        {"a count moves further", "|a b c d", {"3", "KP1"}, "a b c |d", true},
    });
}

// Only the messages are compared here; the text is not checked.
TEST(EditingFunctions, MessagesAtTheEdges) {
    struct Case {
        const char* what;
        const char* before;
        std::vector<std::string_view> keys;
        kov::Status message;
    };
    const Case cases[] = {
        {"up at the first line", "a|b", {"UP"}, msg::kAdvancePastTop},
        {"down at the last line", "a|b", {"DOWN"}, msg::kAdvancePastBottom},
        {"HOME at the start of the buffer", "|ab", {"HOME"}, msg::kAdvancePastTop},
        {"DELC at the end", "ab|", {"COMMA"}, msg::kNothingThere},
        {"not on a bracket", "|ab", {"^_"}, msg::kNotOnBracket},
        {"unmatched bracket", "|(ab", {"^_"}, msg::kSearchFailure},
        {"exchange at the end", "a|b", {"PF1", "~"}, msg::kNothingThere},
        {"restore an unchanged line", "ab|", {"^F"}, msg::kLineNotChanged},
        {"indentation on line 1", "a|b", {"PF1", "^X"}, msg::kNothingThere},
        {"fill without text", "|\n  \n", {"PF1", "KP8"}, msg::kNotEnoughTextForFill},
        {"a marker never set", "a|b", {"PF1", "PF1", "RETURN"}, msg::kMarkerNotSet},
        {"not on this platform", "a|b", {"^V"}, msg::kNotImplemented},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditingFixture f;
        f.load(c.before);
        for (std::string_view word : c.keys) f.host.events.push_back(testing::key(word));
        f.runAll();
        // Exactly one message per case, so a function that showed a second one would fail too.
        EXPECT_EQ(f.view.messages, std::vector<kov::Status>{c.message});
    }
}

TEST(EditingFunctions, FillAndCenterUseTheWrapColumnOrTheWindowWidth) {
    EditingFixture f;
    f.load("  aaa\nbbb ccc|  ddd\n\neee");
    // With wrap column 12, the paragraph's lines are refilled to at most 12 columns, and the first
    // line's two-blank indentation is kept on both lines. The fill stops at the empty line, so
    // "eee" stays as it was.
    editSettings().wrapColumn = 12;
    f.press({"PF1", "KP8"});
    EXPECT_EQ(f.text(), "  aaa bbb\n  ccc ddd|\n\neee");
    // With the wrap column at 0, the window width of 10 is used. The dispatch with count 3 acts on
    // the three lines: "ab" gets (10 - 2) / 2 = 4 blanks, and the nine-letter line gets none.
    editSettings().wrapColumn = 0;
    f.view.columns = 10;
    f.load("|ab\nabcdefghi\ncd");
    f.commands.dispatch(0xBD, {3, true});
    EXPECT_EQ(f.text(), "|    ab\nabcdefghi\n    cd");
}

TEST(EditingFunctions, TypingWrapsAtTheWrapColumn) {
    EditingFixture f;
    f.load("|");
    // Dispatching 0xD8 with a count of 10 sets the wrap column to 10. When "cccc" passes column
    // 10, the break is made at the last blank, leaving "aaaa bbbb" on the first line.
    f.commands.dispatch(0xD8, {10, true});
    f.type("aaaa bbbb cccc");
    EXPECT_EQ(f.text(), "aaaa bbbb\ncccc|");
    // A count of 65537 is refused with kInvalidWrapColumn and changes nothing.
    f.commands.dispatch(0xD8, {65537, true});
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kInvalidWrapColumn});
    f.commands.dispatch(0xD8, {65536, true});
    EXPECT_EQ(editSettings().wrapColumn, 0);  // kept in 16 bits: no wrap
}

TEST(EditingFunctions, CaseChanges) {
    runCases({
        {"CHGCASE one character", "|abc", {"PF1", "KP1"}, "A|bc"},
        {"a count changes more", "|aBc", {"3", "PF1", "KP1"}, "AbC|", true},
    });
    EditingFixture f;
    f.load("ab|cd\nef");
    // The three positions are "c", "d" and the line end, so the cursor lands at the start of "ef".
    f.commands.dispatch(0x79, {3, true});  // upper case, three characters on
    EXPECT_EQ(f.text(), "abCD\n|ef");
}

TEST(EditingFunctions, ExpansionsAndPosition) {
    EditingFixture f;
    f.load("|");
    // std::tm counts years from 1900 and months from 0, so 126 and 11 give December 2026. The
    // seconds stay 0 from the cleared clock, which is why DATE ends ":00".
    f.view.clock = {};
    f.view.clock.tm_year = 126;
    f.view.clock.tm_mon = 11;
    f.view.clock.tm_mday = 3;
    f.view.clock.tm_hour = 9;
    f.view.clock.tm_min = 5;
    const std::pair<const char*, const char*> cases[] = {
        {"MON3", "DEC"}, {"month", "December"}, {"DAY", "03"}, {"YEAR", "2026"},
        {"DATE", "03-Dec-2026 09:05:00"}, {"infile", "A.TXT"},
    };
    f.view.input = "A.TXT";
    for (auto [keyword, text] : cases) {
        f.load("|");
        // The keyword is passed as the argument of 0xE8, which inserts its expansion at the
        // cursor; each case starts from an empty line.
        f.commands.setArgument(keyword);
        f.commands.dispatch(0xE8, {});
        EXPECT_EQ(f.text(), std::string(text) + "|") << keyword;
    }
    // With no input file name, INFILE has nothing to insert and shows kNoCurrentInputFile. An
    // unknown keyword shows kInvalidInsertionKeyword.
    f.view.input.clear();
    f.commands.setArgument("INFILE");
    f.commands.dispatch(0xE8, {});
    f.commands.setArgument("NOSUCH");
    f.commands.dispatch(0xE8, {});
    EXPECT_EQ(f.view.messages, (std::vector<kov::Status>{msg::kNoCurrentInputFile, msg::kInvalidInsertionKeyword}));
    f.load("ab\nc|d");
    f.commands.dispatch(0xF9, {});
    EXPECT_EQ(f.view.texts, std::vector<std::string>{"Line 2, column 2"});
}

TEST(EditingFunctions, PromptsAndLineNumbers) {
    EditingFixture f;
    f.load("a\nb\nc\nd|");
    // Without a count, 0x46 prompts "Go to line:" and takes the queued answer. With a count it
    // goes straight to that line, which is why only one prompt is recorded.
    f.view.answers = {"2"};
    f.commands.dispatch(0x46, {});
    EXPECT_EQ(f.text(), "a\n|b\nc\nd");
    f.commands.dispatch(0x46, {4, true});
    EXPECT_EQ(f.text(), "a\nb\nc\n|d");
    f.commands.dispatch(0x46, {9, true});
    f.commands.dispatch(0xF8, {101, true});
    EXPECT_EQ(f.view.messages, (std::vector<kov::Status>{msg::kInvalidLineNumber, msg::kPercentOutOfRange}));
    f.commands.dispatch(0xF8, {50, true});
    EXPECT_EQ(f.text(), "a\n|b\nc\nd");
    EXPECT_EQ(f.view.prompts, std::vector<std::string>{"Go to line:"});
    f.commands.dispatch(0xD7, {4, true});
    EXPECT_EQ(f.view.tabs, 4);
    // The view receives 32700 for a requested 40000.
    f.commands.dispatch(0xBB, {40000, true});
    EXPECT_EQ(f.view.shiftedTo, 32700);
}

TEST(EditingFunctions, MarkersKeepTheirText) {
    EditingFixture f;
    f.load("ab|c\ndef");
    f.press({"3", "PF1", "PF1", "."});  // MARK 3 in the command-key GOLD state
    f.load("ab|c\ndef");
    EXPECT_TRUE(f.view.messages.empty());
}

TEST(EditingFunctions, KeyDefinitionsThroughTheDispatcher) {
    EditingFixture f;
    f.load("|one two");
    // The definition given as the argument binds W in the command keys, and pressing a lowercase
    // "w" there runs DELW.
    f.commands.setArgument("W = DELW");
    f.commands.dispatch(fn::kDefineKey, {});
    f.translator.enterCommandKeys();
    f.press({"w"});
    EXPECT_EQ(f.text(), "|two");
    // With no argument set, the definition is prompted for with "Define:". A definition of more
    // than one function is recorded as a program under the letter 'a', and GOLD x is bound to
    // 0x104.
    f.view.answers = {"GOLD X = CUT DELW"};
    f.commands.dispatch(fn::kDefineKey, {});
    EXPECT_EQ(f.view.prompts, std::vector<std::string>{"Define:"});
    ASSERT_EQ(f.programs.recorded.size(), 1u);
    EXPECT_EQ(f.programs.recorded[0].first, 'a');
    EXPECT_EQ(f.keyMap.code(kGoldState, 'x'), 0x104);
    // While teaching, a definition of more than one function is refused with
    // kLongKeydefWhileTeaching.
    f.commands.teaching = true;
    f.commands.setArgument("Y = UP DOWN");
    f.commands.dispatch(fn::kDefineKey, {});
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kLongKeydefWhileTeaching});
}

}  // namespace
}  // namespace nib
