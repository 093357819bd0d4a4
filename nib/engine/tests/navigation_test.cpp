/*
 * Tests of moving through a buffer: input lines are read only when a walk reaches them, lookups by
 * line number survive splits and joins, an empty end line is added only in some settings, and
 * walks and counts take each line end as one character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/engine/navigation.h"
#include "nib/engine/tests/text_model_fixture.h"
#include "nib/engine/text_operations.h"

namespace nib::testing {
namespace {

using Lines = std::vector<std::string>;
using NavigationTest = TextModelTest;

// The buffer holds l1 and two more lines wait in the input; reads counts each line taken from it,
// so every step shows whether a move read anything.
TEST_F(NavigationTest, MovingPastTheLastLineReadReadsExactlyOneMore) {
    TextBuffer* b = bufferWith("MAIN", {"l1"});
    int reads = 0;
    b->inputFile = std::make_unique<ScriptedInput>(std::deque<std::string>{"l2", "l3"}, &reads);
    b->flags |= TextBuffer::kInputOpen;
    Record* second = nextRecord(*b, b->topRecord);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->view(), "l2");
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(nextRecord(*b, b->topRecord), second);
    EXPECT_EQ(reads, 1) << "lines already read are not read again";
    Record* third = recordAtLine(*b, 3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->view(), "l3");
    EXPECT_EQ(reads, 2);
    // The title is refreshed only once the input runs dry: stepping past l3 finds no line, closes
    // the input and refreshes MAIN's title once.
    EXPECT_TRUE(recorded.titlesRefreshed.empty());
    EXPECT_EQ(nextRecord(*b, third), nullptr);
    EXPECT_FALSE(b->has(TextBuffer::kInputOpen));
    EXPECT_EQ(recorded.titlesRefreshed, Lines{"MAIN"});
    EXPECT_EQ(lastRecord(*b).record, third);
    EXPECT_EQ(lastRecord(*b).lines, 3);
}

// A new buffer's empty first line plus the three lines read gives 4 lines, the last being c.
TEST_F(NavigationTest, LastRecordReadsTheWholeInput) {
    TextBuffer* b = createBuffer("MAIN", true);
    b->inputFile = std::make_unique<ScriptedInput>(std::deque<std::string>{"a", "b", "c"});
    b->flags |= TextBuffer::kInputOpen;
    const LastRecord last = lastRecord(*b);
    EXPECT_EQ(last.lines, 4);
    EXPECT_EQ(last.record->view(), "c");
    EXPECT_FALSE(b->has(TextBuffer::kInputOpen));
}

TEST_F(NavigationTest, LineLookupStaysRightWhileLinesComeAndGo) {
    Lines lines;
    for (int i = 1; i <= 60; ++i) lines.push_back("line " + std::to_string(i));
    TextBuffer* b = bufferWith("MAIN", lines);
    goTo(b, 30, 0);
    const LineNumber order[] = {1, 60, 29, 31, 45, 44, 46, 2, 59, 30, 61, 0};
    for (LineNumber line : order) {
        Record* r = recordAtLine(*b, line);
        if (line < 1 || line > 60) {
            EXPECT_EQ(r, nullptr) << line;
        } else {
            ASSERT_NE(r, nullptr) << line;
            EXPECT_EQ(r->view(), lines[line - 1]) << line;
        }
    }
    // A line split before the last line looked up shifts it down.
    ASSERT_NE(recordAtLine(*b, 50), nullptr);
    Record* tail = nullptr;
    splitRecord(*b, recordAtLine(*b, 5), 5, 2, tail);
    EXPECT_EQ(recordAtLine(*b, 51)->view(), "line 50");
    EXPECT_EQ(b->currentLine, 31) << "the location's line follows too";
    EXPECT_EQ(location().record->view(), "line 30");
    Record* fifth = recordAtLine(*b, 5);
    joinWithNext(*b, fifth, 5);
    EXPECT_EQ(recordAtLine(*b, 50)->view(), "line 50");
    EXPECT_EQ(b->currentLine, 30);
}

// Of the four cases, an empty last line is added at depth 0 and at depth 1 during a journal
// recovery; then lineCount and filledRows are 2 instead of 1, and a second call adds nothing.
TEST_F(NavigationTest, AppendEndRecordOnlyAfterANonEmptyLastLine) {
    struct Case { int depth; bool recovery; bool appended; };
    const Case cases[] = {
        {0, false, true},
        {1, false, false},  // a program runs
        {1, true, true},    // the outermost level of a journal recovery
        {2, true, false},
    };
    for (const Case& c : cases) {
        resetTextModel();
        TextBuffer* b = bufferWith("MAIN", {"text"});
        b->windowLines = 5;
        editSettings().executionDepth = c.depth;
        editSettings().journalRecovery = c.recovery;
        EXPECT_EQ(appendEndRecord(*b, b->topRecord), c.appended) << c.depth << c.recovery;
        EXPECT_EQ(b->lineCount, c.appended ? 2 : 1);
        EXPECT_EQ(b->filledRows, c.appended ? 2 : 1);
        if (c.appended) {
            EXPECT_TRUE(b->bottomRecord->isEndOfBuffer());
            EXPECT_FALSE(appendEndRecord(*b, b->bottomRecord)) << "already an empty last line";
            EXPECT_FALSE(appendEndRecord(*b, b->topRecord)) << "not the last line";
        }
    }
}

TEST_F(NavigationTest, CharacterWalksCountLineEndsAsOneCharacter) {
    struct Case {
        bool forward, newLine;
        LineNumber fromLine;
        std::uint16_t fromOffset;
        std::int64_t count;
        LineNumber line;
        std::uint16_t offset;
        LineNumber lineBreaks;
        std::int64_t characters;
    };
    const Case cases[] = {
        {true, true, 1, 1, 1, 1, 2, 0, 1},
        {true, true, 1, 1, 3, 2, 0, 1, 3},
        {true, true, 1, 1, 6, 3, 0, 2, 6},
        {true, true, 1, 1, 100, 4, 0, 3, 10},  // an end line is added, then the walk stops
        {true, false, 1, 1, 100, 1, 3, 0, 2},  // "New line:" off stops at the line's end
        {false, true, 3, 1, 1, 3, 0, 0, 1},
        {false, true, 3, 1, 2, 2, 2, 1, 2},
        {false, true, 3, 1, 100, 1, 0, 2, 8},
        {false, false, 3, 1, 100, 3, 0, 0, 1},
    };
    for (const Case& c : cases) {
        resetTextModel();
        editSettings().newLine = c.newLine;
        TextBuffer* b = bufferWith("MAIN", {"abc", "de", "fgh"});
        goTo(b, c.fromLine, c.fromOffset);
        const CharacterWalk walk = c.forward ? charactersForward(c.count) : charactersBack(c.count);
        EXPECT_EQ(walk.line, c.line) << c.forward << " " << c.count;
        EXPECT_EQ(walk.offset, c.offset) << c.forward << " " << c.count;
        EXPECT_EQ(walk.lineBreaks, c.lineBreaks) << c.forward << " " << c.count;
        EXPECT_EQ(walk.characters, c.characters) << c.forward << " " << c.count;
        EXPECT_EQ(recordAtLine(*b, walk.line), walk.record);
    }
}

TEST_F(NavigationTest, CountCharactersBetweenTwoPlaces) {
    TextBuffer* b = bufferWith("MAIN", {"abc", "de", "fgh"});
    goTo(b, 1, 0);
    EXPECT_EQ(countCharacters(1, 1, 3, 2), 8);
    EXPECT_EQ(countCharacters(3, 2, 1, 1), 8);
    EXPECT_EQ(countCharacters(2, 0, 2, 2), 2);
    EXPECT_EQ(countCharacters(1, 3, 2, 0), 1);
}

}  // namespace
}  // namespace nib::testing
