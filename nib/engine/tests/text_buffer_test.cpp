/*
 * Tests of buffer creation and lookup: what a new buffer starts with, the buffers made at
 * start-up, how names are cut and matched, reserved buffers made on first use, the modified check
 * and what deleting a buffer clears.
 */
#include <gtest/gtest.h>

#include <string>

#include "nib/engine/tests/text_model_fixture.h"

namespace nib::testing {
namespace {

using TextBufferTest = TextModelTest;

// A new buffer holds one empty end line of capacity 82 and starts with savedRecord on it and
// window -1; only the second argument true puts it in rotation, and the two creations rebuild the
// menu twice.
TEST_F(TextBufferTest, ANewBufferHasOneEmptyEndLineAndStartsAtLineOne) {
    TextBuffer* b = createBuffer("MAIN", true);
    ASSERT_NE(b->topRecord, nullptr);
    EXPECT_TRUE(b->topRecord->isEndOfBuffer());
    EXPECT_EQ(b->topRecord->capacity, 82);
    EXPECT_EQ(b->savedRecord, b->topRecord);
    EXPECT_EQ(b->window, -1);
    EXPECT_TRUE(b->has(TextBuffer::kInRotation));
    EXPECT_FALSE(createBuffer("PASTE", false)->has(TextBuffer::kInRotation));
    for (LineNumber value : {b->windowLines, b->topLine, b->bottomLine, b->filledRows, b->currentLine}) {
        EXPECT_EQ(value, 1);
    }
    EXPECT_EQ(recorded.menuRebuilds, 2);
}

TEST_F(TextBufferTest, StartUpMakesThePrimaryAndPasteBuffers) {
    // The verbose flag picks the long names MAIN and PASTE or the short A and P; either way the
    // location starts at the primary buffer's first line, offset 0.
    for (bool verbose : {true, false}) {
        resetTextModel();
        TextBuffer* primary = createStartupBuffers(verbose);
        EXPECT_EQ(primary->nameView(), verbose ? "MAIN" : "A");
        EXPECT_EQ(pasteBuffer()->nameView(), verbose ? "PASTE" : "P");
        EXPECT_EQ(primaryBuffer(), primary);
        EXPECT_TRUE(primary->has(TextBuffer::kInRotation));
        EXPECT_FALSE(pasteBuffer()->has(TextBuffer::kInRotation));
        EXPECT_EQ(location().buffer, primary);
        EXPECT_EQ(location().record, primary->topRecord);
        EXPECT_EQ(location().offset, 0);
    }
}

TEST_F(TextBufferTest, NamesKeepThirtyCharactersAndMatchExactly) {
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    // A 40-character name is stored as its first 30; lookups then match only those exact 30
    // characters.
    TextBuffer* b = createBuffer(forty, false);
    EXPECT_EQ(b->nameView(), forty.substr(0, 30));
    struct Case { std::string name; bool found; };
    const Case cases[] = {
        {forty.substr(0, 30), true},
        {forty.substr(0, 31), false},  // 31 bytes compare the stored NUL too
        {forty, false},
        {forty.substr(0, 29), false},
        {"abcdefghijklmnopqrstuvwxyzabcd", false},  // case matters
    };
    for (const Case& c : cases) EXPECT_EQ(findBuffer(c.name) == b, c.found) << c.name;
    // A second buffer of the same name follows the first in the list, at position 1, and lookups
    // return the first.
    TextBuffer* second = createBuffer(forty.substr(0, 30), false);
    EXPECT_EQ(findBuffer(forty.substr(0, 30)), b) << "the first in list order wins";
    EXPECT_EQ(bufferPosition(second), 1u);
}

TEST_F(TextBufferTest, ReservedBuffersComeIntoBeingOnFirstUse) {
    const std::pair<int, std::string_view> cases[] = {
        {0, "_FILE"}, {1, "_SEARCH"}, {2, "_MSTR"}, {3, "_UNDC"}, {4, "_UNDW"},
        {5, "_UNDL"}, {6, "_COUNT"}, {7, "_NIBEDIT"}, {8, "_CONFUSED"}, {-1, "_CONFUSED"},
    };
    // Indices 0 to 7 name their own buffers while 8 and -1 both give _CONFUSED, the same buffer,
    // so the ten lookups make nine buffers.
    for (const auto& [index, name] : cases) {
        TextBuffer* b = reservedBuffer(index);
        EXPECT_EQ(b->nameView(), name) << index;
        EXPECT_EQ(reservedBuffer(index), b) << "created once";
        EXPECT_FALSE(b->has(TextBuffer::kInRotation));
    }
    // Nine distinct buffers, each bound to the prompt window once.
    EXPECT_EQ(recorded.promptBound.size(), 9u);
    EXPECT_EQ(recorded.promptBound.front(), "_FILE");
}

TEST_F(TextBufferTest, AnyModifiedLooksAtNamedBuffersOnly) {
    struct Case {
        std::uint32_t mainFlags, undlFlags;
        bool unsaved, modified;
    };
    const Case cases[] = {
        {0, 0, false, false},
        {TextBuffer::kModified, 0, true, true},
        {TextBuffer::kModified | TextBuffer::kOutputOpen, 0, false, true},
        {0, TextBuffer::kModified, false, false},  // reserved buffers never count
    };
    TextBuffer* main = createBuffer("MAIN", true);
    TextBuffer* undl = reservedBuffer(kUndeleteLine);
    // Both outputs start true so each case shows they are set. Of the cases, unsaved is true only
    // for a modified MAIN without an open output, modified for a modified MAIN either way.
    for (const Case& c : cases) {
        main->flags = c.mainFlags;
        undl->flags = c.undlFlags;
        bool unsaved = true, modified = true;
        anyModified(unsaved, modified);
        EXPECT_EQ(unsaved, c.unsaved) << c.mainFlags;
        EXPECT_EQ(modified, c.modified) << c.mainFlags;
    }
}

TEST_F(TextBufferTest, DeletingABufferForgetsEverythingThatNamedIt) {
    TextBuffer* main = createBuffer("MAIN", true);
    TextBuffer* other = reservedBuffer(kUndeleteWord);
    pasteBuffer() = other;
    switchToBuffer(other);
    // Deleting the buffer clears the paste pointer and the location's buffer and unlinks it,
    // leaving MAIN alone in the list; the next use of kUndeleteWord makes a new buffer after MAIN.
    deleteBuffer(other);
    EXPECT_EQ(pasteBuffer(), nullptr);
    EXPECT_EQ(location().buffer, nullptr);
    EXPECT_EQ(firstBuffer(), main);
    EXPECT_EQ(main->next, nullptr);
    TextBuffer* again = reservedBuffer(kUndeleteWord);  // made again on next use
    EXPECT_EQ(main->next, again);
    EXPECT_EQ(findBuffer("_UNDW"), again);
}

}  // namespace
}  // namespace nib::testing
