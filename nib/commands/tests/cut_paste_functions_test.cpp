/*
 * Tests the cut and paste functions by dispatching their function codes straight to a fresh
 * editing fixture, without going through key translation. Each test then checks the current
 * buffer's text with its "|" cursor mark, the paste buffer's text through textOf, and the messages
 * the fake view received. The CutPaste constructor makes a new PASTE buffer the paste buffer.
 * Tests turn switches such as kCutRemove, kCutAppend and kPasteStay on or off before loading text.
 */
#include <gtest/gtest.h>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/tests/editing_harness.h"

namespace nib {
namespace {

using testing::EditingFixture;

constexpr FunctionCode kSelect = 0x56;
constexpr FunctionCode kReset = 0x57;
constexpr FunctionCode kCut = 0x58;
constexpr FunctionCode kPaste = 0x59;
constexpr FunctionCode kCopyAppend = 0x124;
constexpr FunctionCode kCutCharactersReplace = 0x12B;
constexpr FunctionCode kCutLinesReplace = 0x12F;
constexpr FunctionCode kVerticalPaste = 0xE1;
constexpr FunctionCode kPasteNamed = 0x9E;
constexpr FunctionCode kSelectPasteBuffer = 0x55;

// Joins the records from top to bottom with '\n' between them and adds no cursor mark. A trailing
// empty record therefore shows as a trailing '\n', so "ab\n" means a record "ab" followed by an
// empty record.
std::string textOf(const TextBuffer& buffer) {
    std::string out;
    for (const Record* r = buffer.topRecord; r != nullptr; r = r->next()) {
        if (r != buffer.topRecord) out += '\n';
        out += r->view();
    }
    return out;
}

// An editing fixture with a paste buffer, and the location moved with
// ordinary keys.
class CutPaste : public ::testing::Test {
protected:
    CutPaste() { pasteBuffer() = paste; }
    // An empty Count means no count was given; the tests pass an explicit count as {n, true}.
    void run(FunctionCode code, Count count = {}) { f.commands.dispatch(code, count); }
    void right(int n) { run(0x1A, {n, true}); }

    // Declared before paste, so the fixture has reset the text model and made MAIN current before
    // PASTE is created.
    EditingFixture f;
    TextBuffer* paste = createBuffer("PASTE", false);
};

// The mark at offset 0 and four moves right cover "one ". After the cut the select range is gone,
// with selectLine at 0. Each paste leaves the cursor after the inserted text, so two pastes give
// "one one " before "|three".
TEST_F(CutPaste, CutWithDefaultsThenPasteTwice) {
    f.load("|one two three");
    run(kSelect);
    right(4);
    run(kCut);
    EXPECT_EQ(f.text(), "|two three");
    EXPECT_EQ(textOf(*paste), "one ");
    EXPECT_EQ(location().buffer->selectLine, 0);
    EXPECT_TRUE(location().buffer->has(TextBuffer::kModified));
    right(4);
    run(kPaste);
    run(kPaste);
    EXPECT_EQ(f.text(), "two one one |three");
    EXPECT_TRUE(f.view.messages.empty());
}

TEST_F(CutPaste, CutRemoveOffCopies) {
    // With kCutRemove off, the cut only copies the text. The two lines stay, the cursor stays
    // where the down move left it, and the paste buffer gets "ab" plus a line end.
    f.commands.switches().set(kCutRemove, false);
    f.load("|ab\ncd");
    run(kSelect);
    run(0x1D);  // down
    run(kCut);
    EXPECT_EQ(f.text(), "ab\n|cd");
    EXPECT_EQ(textOf(*paste), "ab\n");
}

// With kCutAppend on, cutting "a" and then copy-appending "b" leaves "ab" in the paste buffer. The
// copy leaves "b" in the text.
TEST_F(CutPaste, CutAppendAndCopyAppendAddToThePasteBuffer) {
    f.commands.switches().set(kCutAppend, true);
    f.load("|abcd");
    run(kSelect);
    right(1);
    run(kCut);
    run(kSelect);
    right(1);
    run(kCopyAppend);
    EXPECT_EQ(f.text(), "b|cd");
    EXPECT_EQ(textOf(*paste), "ab");
}

// The second SELECT is refused with kSelectActive and keeps the mark at offset 0, so the cut after
// one more move takes "abc". After the reset there is no range left to cut.
TEST_F(CutPaste, SelectTwiceKeepsTheFirstMark) {
    f.load("|abcd");
    run(kSelect);
    right(2);
    run(kSelect);
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kSelectActive});
    right(1);
    run(kCut);
    EXPECT_EQ(f.text(), "|d");
    run(kReset);
    run(kCut);
    EXPECT_EQ(f.view.messages.back(), msg::kNoSelectRange);
}

TEST_F(CutPaste, CutInThePasteBufferIsRefused) {
    // Makes the paste buffer current before load, so the text is loaded into the paste buffer
    // itself; the refused cut leaves both the text and the cursor unchanged.
    switchToBuffer(paste);
    f.load("|abc");
    run(kSelect);
    right(2);
    run(kCut);
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kInvalidCutPaste});
    EXPECT_EQ(f.text(), "ab|c");
}

TEST_F(CutPaste, TheSearchTargetIsTheRangeWithoutASelection) {
    f.load("|x foo y");
    // The queued answer becomes FIND's search string, and the found "foo" is what the following
    // cut removes.
    f.view.answers.push_back("foo");
    run(0x62);  // FIND
    run(kCut);
    EXPECT_EQ(f.text(), "x | y");
    EXPECT_EQ(textOf(*paste), "foo");
}

// A count of 0 is refused with kCharacterCutCount, and 9 stops at the line's end, taking only
// "bcd". Both functions replace the paste buffer's text rather than add to it: the line cut of two
// lines leaves "a\nef\n" and drops "bcd".
TEST_F(CutPaste, CharacterAndLineCuts) {
    f.load("a|bcd\nef\ngh");
    run(kCutCharactersReplace, {0, true});
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kCharacterCutCount});
    run(kCutCharactersReplace, {9, true});  // no further than the line's end
    EXPECT_EQ(f.text(), "a|\nef\ngh");
    EXPECT_EQ(textOf(*paste), "bcd");
    run(kCutCharactersReplace, {1, true});
    EXPECT_EQ(f.view.messages.back(), msg::kNothingThere);
    run(kCutLinesReplace, {2, true});
    EXPECT_EQ(f.text(), "|gh");
    EXPECT_EQ(textOf(*paste), "a\nef\n");
}

TEST_F(CutPaste, PasteStayLeavesTheLocationBeforeTheText) {
    f.commands.switches().set(kPasteStay, true);
    Record* record = paste->topRecord;
    // Fills the paste buffer directly at offset 0 of its top record, so no cut is involved.
    insertText("xy", 0, false, record);
    f.load("a|b");
    // A count of 2 inserts "xy" twice, and kPasteStay leaves the cursor before both copies.
    run(kPaste, {2, true});
    EXPECT_EQ(f.text(), "a|xyxyb");
}

TEST_F(CutPaste, VerticalPastePastTheEndOfShortLines) {
    Record* record = paste->topRecord;
    insertText("12", 0, false, record);
    Record* tail = nullptr;
    splitRecord(*paste, record, 1, 2, tail);
    insertText("34", 0, false, tail);
    splitRecord(*paste, tail, 2, 2, tail);
    insertText("56", 0, false, tail);
    f.load("abc|def\nx\nlonger line");
    run(kVerticalPaste);
    // Each paste line goes in at column 3 of successive lines. "x" has only one character, so it
    // is padded with two blanks before "34".
    EXPECT_EQ(f.text(), "abc|12def\nx  34\nlon56ger line");
}

TEST_F(CutPaste, VerticalPasteAddsLinesAtTheEnd) {
    Record* record = paste->topRecord;
    insertText("1", 0, false, record);
    Record* tail = nullptr;
    splitRecord(*paste, record, 1, 1, tail);
    insertText("2", 0, false, tail);
    f.load("a|b");
    run(kVerticalPaste);
    // The paste buffer has two lines and the text only one, so a new line is added and padded with
    // one blank to reach column 1.
    EXPECT_EQ(f.text(), "a|1b\n 2");
}

TEST_F(CutPaste, NamedBuffers) {
    f.load("a|b");
    // FakeView hands out queued answers in order, so this name is the paste-named function's
    // answer and "OTHER" the next function's.
    f.view.answers = {"NOPE"};
    run(kPasteNamed);
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kInvalidTextBuffer});
    f.view.answers = {"OTHER"};
    run(kSelectPasteBuffer);
    TextBuffer* other = findBuffer("OTHER");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(pasteBuffer(), other);
    // Selecting a paste buffer by a new name creates that buffer, and the buffer is kept out of
    // the rotation.
    EXPECT_FALSE(other->has(TextBuffer::kInRotation));
    run(kSelect);
    right(1);
    run(kCut);
    EXPECT_EQ(textOf(*other), "b");
    // With no answers queued, the prompt returns nullopt, which the function treats as a cancel.
    f.view.answers = {};
    run(kSelectPasteBuffer);  // cancelled: the paste buffer stays
    EXPECT_EQ(pasteBuffer(), other);
}

TEST_F(CutPaste, UndeleteComesBackOnTheSideItWasDeletedFrom) {
    struct Case {
        const char* what;
        std::vector<FunctionCode> codes;
        const char* after;
    };
    const Case cases[] = {
        {"DELC then UNDC: before the text", {0x20, 0x72}, "ab|cd"},
        {"rub out then UNDC: after the text", {0x1F, 0x72}, "ab|cd"},
        {"DELC twice with a count of two", {0x20, 0x72, 0x72}, "ab|ccd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditingFixture fixture;
        fixture.load("ab|cd");
        // Each case runs on a fixture of its own, loaded with "ab|cd", and its codes are
        // dispatched without counts.
        for (FunctionCode code : c.codes) fixture.commands.dispatch(code, {});
        EXPECT_EQ(fixture.text(), c.after);
    }
    EditingFixture fixture;
    fixture.load("ab|cd");
    fixture.commands.dispatch(0x1F, {});
    // A count of 2 brings the rubbed-out "b" back twice, before the cursor.
    fixture.commands.dispatch(0x72, {2, true});
    EXPECT_EQ(fixture.text(), "abb|cd");
}

}  // namespace
}  // namespace nib
