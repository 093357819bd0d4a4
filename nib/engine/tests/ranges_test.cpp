/*
 * Tests of the range operations on the current buffer: copying appends a range to another buffer's
 * last line, moving also takes it out and joins the ends, refused calls change nothing, and
 * pasting inserts a whole buffer at the location. Ends are line and offset pairs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/engine/editor_status.h"
#include "nib/engine/navigation.h"
#include "nib/engine/ranges.h"
#include "nib/engine/tests/text_model_fixture.h"

namespace nib::testing {
namespace {

using Lines = std::vector<std::string>;
using RangesTest = TextModelTest;

// Two ends of a range, each a line number and an offset in that line.
struct Range { LineNumber line1; std::uint16_t offset1; LineNumber line2; std::uint16_t offset2; };

TEST_F(RangesTest, CopyAppendsToTheTargetsLastLine) {
    struct Case { Lines target; Range range; Lines expected; };
    const Case cases[] = {
        {{""}, {1, 1, 3, 2}, {"ne", "two", "th"}},
        {{""}, {2, 0, 2, 2}, {"tw"}},
        {{"x"}, {1, 0, 2, 0}, {"xone", ""}},       // a whole line ends in a new empty line
        {{"x"}, {3, 2, 1, 1}, {"xne", "two", "th"}},  // ends given the other way round
        {{""}, {2, 9, 2, 99}, {""}},              // offsets held to the line
    };
    for (const Case& c : cases) {
        resetTextModel();
        TextBuffer* main = bufferWith("MAIN", {"one", "two", "three"});
        TextBuffer* target = bufferWith("T", c.target);
        goTo(main, 1, 0);
        ASSERT_EQ(copyRange(c.range.line1, c.range.offset1, c.range.line2, c.range.offset2, *target), kov::kSuccess);
        EXPECT_EQ(linesOf(target), c.expected);
        EXPECT_EQ(target->lineCount, static_cast<LineNumber>(c.expected.size()));
        EXPECT_EQ(linesOf(main), (Lines{"one", "two", "three"}));
    }
}

TEST_F(RangesTest, MoveTakesTheRangeOutAndJoinsTheEnds) {
    struct Case { Range range; bool clear; Lines main, target; LineNumber line; std::uint16_t offset; };
    const Case cases[] = {
        {{1, 1, 3, 2}, true, {"oree", ""}, {"ne", "two", "th"}, 1, 1},
        {{1, 1, 3, 2}, false, {"oree", ""}, {"oldne", "two", "th"}, 1, 1},
        {{2, 1, 2, 3}, true, {"one", "t", "three", ""}, {"wo"}, 3, 1},
        {{1, 0, 4, 0}, true, {""}, {"one", "two", "three", ""}, 1, 0},
    };
    for (const Case& c : cases) {
        resetTextModel();
        TextBuffer* main = bufferWith("MAIN", {"one", "two", "three", ""});
        TextBuffer* target = bufferWith("_UNDL", {"old"});
        goTo(main, 3, 1);
        ASSERT_EQ(moveRange(c.range.line1, c.range.offset1, c.range.line2, c.range.offset2, *target, c.clear, true),
                  kov::kSuccess);
        EXPECT_EQ(linesOf(main), c.main);
        EXPECT_EQ(linesOf(target), c.target);
        EXPECT_TRUE(target->has(TextBuffer::kReceivedCut));
        EXPECT_TRUE(main->has(TextBuffer::kModified));
        EXPECT_EQ(main->currentLine, c.line);
        EXPECT_EQ(location().offset, c.offset);
        EXPECT_EQ(recordAtLine(*main, c.line), location().record);
        EXPECT_EQ(main->lineCount, static_cast<LineNumber>(c.main.size()));
    }
}

TEST_F(RangesTest, RefusedRangeOperationsChangeNothing) {
    TextBuffer* main = bufferWith("MAIN", {"one", "two"});
    TextBuffer* other = bufferWith("OTHER", {"x"});
    goTo(main, 1, 0);
    struct Case { const char* what; kov::Status got, expected; };
    PasteResult pasted;
    const Case cases[] = {
        {"move into the current buffer", moveRange(1, 0, 2, 0, *main, true, true), status::kDeleteAbortedUndelete},
        {"copy from a missing line", copyRange(1, 0, 9, 0, *other), status::kInternalConfusion},
        {"move from a missing line", moveRange(0, 0, 1, 0, *other, true, true), status::kInternalConfusion},
        {"delete a missing line", deleteRange(1, 0, 3, 0), status::kInternalConfusion},
        {"paste the current buffer", insertBufferAt(main, true, pasted), status::kInvalidCutPaste},
        {"paste no buffer", insertBufferAt(nullptr, true, pasted), status::kInvalidCutPaste},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(kov::severityOf(status::kInternalConfusion), 4u);
    EXPECT_EQ(kov::severityOf(status::kInvalidCutPaste), 1u);
    EXPECT_EQ(linesOf(main), (Lines{"one", "two"}));
    EXPECT_EQ(linesOf(other), Lines{"x"});
    EXPECT_FALSE(main->has(TextBuffer::kModified));
}

TEST_F(RangesTest, PasteInsertsTheWholeBufferAtTheLocation) {
    struct Case { Lines source; bool setCurrent; Lines expected; LineNumber line; std::uint16_t offset; };
    const Case cases[] = {
        {{"XY"}, false, {"abcXYdef", "next"}, 1, 3},
        {{"XY", "Z"}, false, {"abcXY", "Zdef", "next"}, 2, 0},
        {{"XY", "Z"}, true, {"abcXY", "Zdef", "next"}, 1, 3},
        {{"XY", ""}, false, {"abcXY", "def", "next"}, 2, 0},
        {{"", "", ""}, true, {"abc", "", "def", "next"}, 1, 3},
        {{""}, false, {"abcdef", "next"}, 1, 3},  // an empty paste buffer adds nothing
    };
    for (const Case& c : cases) {
        resetTextModel();
        TextBuffer* source = bufferWith("PASTE", c.source);
        TextBuffer* main = bufferWith("MAIN", {"abcdef", "next"});
        goTo(main, 1, 3);
        PasteResult result;
        ASSERT_EQ(insertBufferAt(source, c.setCurrent, result), kov::kSuccess);
        EXPECT_EQ(linesOf(main), c.expected);
        EXPECT_EQ(result.linesInserted, static_cast<LineNumber>(c.source.size() - 1));
        EXPECT_EQ(result.lastPieceLength, c.source.back().size());
        EXPECT_EQ((std::pair{main->currentLine, location().offset}), (std::pair{c.line, c.offset}));
        EXPECT_EQ(recordAtLine(*main, c.line), location().record);
        EXPECT_EQ(linesOf(source), c.source) << "the source is only read";
    }
}

}  // namespace
}  // namespace nib::testing
