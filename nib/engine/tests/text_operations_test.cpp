#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/engine/editor_status.h"
#include "nib/engine/kept_positions.h"
#include "nib/engine/navigation.h"
#include "nib/engine/ranges.h"
#include "nib/engine/tests/text_model_fixture.h"
#include "nib/engine/text_operations.h"

namespace nib::testing {
namespace {

using Lines = std::vector<std::string>;
using TextOperationsTest = TextModelTest;

struct Place {
    LineNumber line;
    std::uint16_t offset;
    bool operator==(const Place&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Place& p) { return out << "(" << p.line << "," << p.offset << ")"; }

Place markerPlace(int number) {
    const Marker* m = findMarker(number);
    return m != nullptr ? Place{m->line, m->offset} : Place{0, 0};
}

TEST_F(TextOperationsTest, KeptPositionsFollowInsertedText) {
    // Text pasted at line 2, offset 4 of three ten-character lines.
    struct Case { Lines pasted; Place before, after; };
    const Case cases[] = {
        {{"XY"}, {2, 4}, {2, 4}},                // exactly at the insertion point: stays
        {{"XY"}, {2, 5}, {2, 7}},                // just after it: moves with the text
        {{"XY"}, {1, 9}, {1, 9}},                // earlier line
        {{"XY"}, {3, 0}, {3, 0}},                // no line break: later lines stay
        {{"XY", "Z"}, {2, 4}, {2, 4}},
        {{"XY", "Z"}, {2, 5}, {3, 2}},           // now on the last inserted line
        {{"XY", "Z"}, {3, 0}, {4, 0}},
        {{"XY", "", "Q"}, {2, 9}, {4, 6}},
        {{"XY", "", "Q"}, {3, 7}, {5, 7}},
    };
    for (const Case& c : cases) {
        resetTextModel();
        TextBuffer* source = bufferWith("PASTE", c.pasted);
        TextBuffer* b = bufferWith("MAIN", {"0123456789", "abcdefghij", "ABCDEFGHIJ"});
        setMarker(1, b, c.before.line, c.before.offset);
        b->selectLine = c.before.line;
        b->selectOffset = c.before.offset;
        goTo(b, 2, 4);
        PasteResult result;
        ASSERT_EQ(insertBufferAt(source, false, result), kov::kSuccess);
        EXPECT_EQ(markerPlace(1), c.after) << c.pasted.size() << " lines, from " << c.before;
        EXPECT_EQ((Place{b->selectLine, b->selectOffset}), c.after);
        EXPECT_EQ(result.linesInserted, static_cast<LineNumber>(c.pasted.size() - 1));
    }
}

TEST_F(TextOperationsTest, KeptPositionsFollowDeletedRanges) {
    struct Case { Place from, to, before, after; };
    const Case cases[] = {
        // Lines 3 to 5, from offset 2 of line 3 to offset 4 of line 5.
        {{3, 2}, {5, 4}, {5, 10}, {3, 8}},  // after the range on its last line
        {{3, 2}, {5, 4}, {4, 7}, {3, 2}},   // a line inside the range
        {{3, 2}, {5, 4}, {5, 3}, {3, 2}},   // inside, on the last line
        {{3, 2}, {5, 4}, {3, 9}, {3, 2}},   // inside, on the first line
        {{3, 2}, {5, 4}, {3, 1}, {3, 1}},   // before the range on its first line
        {{3, 2}, {5, 4}, {2, 5}, {2, 5}},   // an earlier line
        {{3, 2}, {5, 4}, {6, 3}, {4, 3}},   // a later line moves up
        // Within one line.
        {{3, 2}, {3, 6}, {3, 8}, {3, 4}},
        {{3, 2}, {3, 6}, {3, 4}, {3, 2}},
        {{3, 2}, {3, 6}, {3, 6}, {3, 2}},
    };
    for (const Case& c : cases) {
        resetTextModel();
        TextBuffer* b = bufferWith("MAIN", Lines(6, "0123456789abcdef"));
        setMarker(7, b, c.before.line, c.before.offset);
        goTo(b, 1, 0);
        ASSERT_EQ(deleteRange(c.from.line, c.from.offset, c.to.line, c.to.offset), kov::kSuccess);
        EXPECT_EQ(markerPlace(7), c.after) << c.from << "-" << c.to << " from " << c.before;
    }
}

TEST_F(TextOperationsTest, WordWrapMovesTheTailWord) {
    struct Case {
        Lines lines;
        std::uint16_t offset;  // on line 1
        char typed;
        Lines expected;
        Place location;
    };
    const Case cases[] = {
        // At the end of a full line with no next line: the word goes to a new line.
        {{"hello worl"}, 10, 'd', {"hello", "world"}, {2, 4}},
        // A space at the end does not wrap.
        {{"hello worl"}, 10, ' ', {"hello worl "}, {1, 10}},
        // Inside the line: the tail word goes in front of the next line.
        {{"aaa bbb cc", "dd"}, 1, 'x', {"axaa bbb", "cc dd"}, {1, 1}},
        // ... unless that line begins with a blank, is too long, or is empty.
        {{"aaa bbb cc", " dd"}, 1, 'x', {"axaa bbb", "cc", " dd"}, {1, 1}},
        {{"aaa bbb cc", "dddddddd"}, 1, 'x', {"axaa bbb", "cc", "dddddddd"}, {1, 1}},
        {{"aaa bbb cc", ""}, 1, 'x', {"axaa bbb", "cc", ""}, {1, 1}},
        // The insertion point inside the moved word: the location goes along.
        {{"aaa bbb cc"}, 9, 'x', {"aaa bbb", "cxc"}, {2, 1}},
        // No space to break at: the line just grows.
        {{"abcdefghij"}, 10, 'k', {"abcdefghijk"}, {1, 10}},
        // Short lines are not touched.
        {{"abc"}, 3, 'd', {"abcd"}, {1, 3}},
    };
    for (const Case& c : cases) {
        resetTextModel();
        editSettings().wrapColumn = 10;
        TextBuffer* b = bufferWith("MAIN", c.lines);
        goTo(b, 1, c.offset);
        Record* record = location().record;
        ASSERT_EQ(insertText(std::string(1, c.typed), c.offset, true, record), kov::kSuccess);
        EXPECT_EQ(linesOf(b), c.expected) << c.lines.front() << " + " << c.typed;
        EXPECT_EQ((Place{b->currentLine, location().offset}), c.location) << c.lines.front();
        EXPECT_EQ(recordAtLine(*b, b->currentLine), location().record);
    }
}

TEST_F(TextOperationsTest, WordWrapKeepsMarkersOnTheirWords) {
    editSettings().wrapColumn = 10;
    TextBuffer* b = bufferWith("MAIN", {"aaa bbb cc", "dd"});
    setMarker(1, b, 1, 9);  // on the second "c"
    setMarker(2, b, 2, 1);  // on the second "d"
    goTo(b, 1, 0);
    Record* record = location().record;
    ASSERT_EQ(insertText("x", 0, true, record), kov::kSuccess);
    EXPECT_EQ(linesOf(b), (Lines{"xaaa bbb", "cc dd"}));
    EXPECT_EQ(markerPlace(1), (Place{2, 1}));
    EXPECT_EQ(markerPlace(2), (Place{2, 4}));
}

TEST_F(TextOperationsTest, ReplaceTrimSplitAndJoin) {
    TextBuffer* b = bufferWith("MAIN", {"abcdef", "ab   "});
    struct Case { std::size_t oldCount; std::string text; std::string expected; };
    const Case cases[] = {
        {2, "XY", "abXYef"},
        {1, "XYZ", "abXYZdef"},
        {3, "X", "abXf"},
        {99, "", "ab"},  // held to the line
    };
    for (const Case& c : cases) {
        Record* first = b->topRecord;
        deleteText(first, first->length, 0);
        insertText("abcdef", 0, false, first);
        goTo(b, 1, 2);
        ASSERT_EQ(replaceText(c.oldCount, c.text), kov::kSuccess);
        EXPECT_EQ(b->topRecord->view(), c.expected);
        EXPECT_EQ(location().offset, 2);
    }
    EXPECT_TRUE(b->has(TextBuffer::kModified));

    Record* second = b->topRecord->next();
    trimTrailingBlanks(second, 3);
    EXPECT_EQ(second->view(), "ab ");
    trimTrailingBlanks(second, 0);
    EXPECT_EQ(second->view(), "ab");

    // Split with the location beyond the split point: it moves to the new line.
    goTo(b, 2, 2);
    Record* tail = nullptr;
    ASSERT_EQ(splitRecord(*b, second, 2, 1, tail), kov::kSuccess);
    EXPECT_EQ(linesOf(b), (Lines{"ab", "a", "b"}));
    EXPECT_EQ(location().record, tail);
    EXPECT_EQ((Place{b->currentLine, location().offset}), (Place{3, 1}));
    ASSERT_EQ(joinWithNext(*b, second, 2), kov::kSuccess);
    EXPECT_EQ(linesOf(b), (Lines{"ab", "ab"}));
    EXPECT_EQ(location().record, second);
    EXPECT_EQ((Place{b->currentLine, location().offset}), (Place{2, 2}));
    EXPECT_EQ(b->lineCount, 2);
}

// The caller's record reference may be the editing location itself, which
// the move to a larger record rewrites on the way.
TEST_F(TextOperationsTest, GrowingTheLineThroughTheLocationsOwnReference) {
    TextBuffer* b = bufferWith("MAIN", {"before", std::string(82, 'x'), "after"});
    goTo(b, 2, 82);
    ASSERT_EQ(insertText("yz", 82, false, location().record), kov::kSuccess);
    EXPECT_EQ(location().record->capacity, 92);
    EXPECT_EQ(linesOf(b), (Lines{"before", std::string(82, 'x') + "yz", "after"}));
    EXPECT_EQ(b->topRecord->next(), location().record);
    EXPECT_EQ(location().record->next()->prev(), location().record);
    PasteResult result;
    ASSERT_EQ(insertBufferAt(bufferWith("PASTE", {std::string(20, 'p')}), false, result), kov::kSuccess);
    EXPECT_EQ(recordAtLine(*b, 2), location().record);
    EXPECT_EQ(location().record->length, 104);
}

TEST_F(TextOperationsTest, SplittingTheEndLineKeepsItLast) {
    TextBuffer* b = createBuffer("MAIN", true);
    goTo(b, 1, 0);
    Record* tail = nullptr;
    ASSERT_EQ(splitRecord(*b, b->topRecord, 1, 0, tail), kov::kSuccess);
    EXPECT_FALSE(b->topRecord->isEndFlagged());
    EXPECT_TRUE(tail->isEndOfBuffer());
}

// A line never grows past the largest record: the edit is refused as an
// ordinary error and nothing changes.
TEST_F(TextOperationsTest, EditsThatWouldMakeALineTooLongChangeNothing) {
    const std::string full(kMaxRecordLength, 'f');
    const std::string half(20000, 'h');
    struct Case {
        const char* what;
        kov::Status (*edit)();
    };
    const Case cases[] = {
        {"type into a full line", [] { return insertText("x", 5, false, location().record); }},
        {"type with word wrap", [] {
             editSettings().wrapColumn = 40000;
             std::uint16_t offset = 5;
             return insertCharWrapped('x', offset, location().record);
         }},
        {"replace one by two", [] { return replaceText(1, "xy"); }},
        {"join a long line to a full one", [] {
             LineNumber line = 1;
             Record* r = recordAtLine(line);
             return joinWithNext(*location().buffer, r, line);
         }},
        {"delete across two long lines", [] { return deleteRange(2, 20000, 4, 0); }},
        {"move across two long lines", [] {
             return moveRange(2, 20000, 4, 0, *reservedBuffer(kUndeleteLine), true, true);
         }},
        {"paste onto a full line", [] {
             PasteResult result;
             return insertBufferAt(findBuffer("PASTE"), false, result);
         }},
        {"copy onto a full target line", [] { return copyRange(1, 0, 1, 3, *findBuffer("FULL")); }},
    };
    for (const Case& c : cases) {
        resetTextModel();
        const Lines lines = {full, half, "x", half};
        TextBuffer* b = bufferWith("MAIN", lines);
        bufferWith("PASTE", {"abc"});
        bufferWith("FULL", {full});
        goTo(b, 1, 5);
        EXPECT_EQ(c.edit(), status::kRecordTooLong) << c.what;
        EXPECT_EQ(kov::severityOf(status::kRecordTooLong), 3u);
        EXPECT_EQ(linesOf(b), lines) << c.what;
        EXPECT_EQ(linesOf(findBuffer("FULL")), Lines{full}) << c.what;
        EXPECT_FALSE(b->has(TextBuffer::kModified)) << c.what;
    }
}

}  // namespace
}  // namespace nib::testing
