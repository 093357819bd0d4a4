/*
 * Drives the buffer functions by function code through the fixture's command dispatcher. Each test
 * then checks which buffer is current, along with the messages, texts and splits recorded by the
 * fixture's view and the buffer flags. Functions that ask for a buffer name take it from the
 * view's queued answers, so a name is pushed before the function is dispatched.
 */
#include <gtest/gtest.h>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/tests/editing_harness.h"
#include "nib/engine/kept_positions.h"

namespace nib {
namespace {

using testing::EditingFixture;

constexpr FunctionCode kCreateBuffer = 0x4E;
constexpr FunctionCode kGoToBuffer = 0x125;
constexpr FunctionCode kRingRight = 0x51;
constexpr FunctionCode kRingLeft = 0x52;
constexpr FunctionCode kRotation = 0x53;
constexpr FunctionCode kSplit = 0x4F;
constexpr FunctionCode kDeleteBuffer = 0xF1;
constexpr FunctionCode kEraseBuffer = 0xF2;
constexpr FunctionCode kUndeleteLines = 0x71;

// "MAIN" current (from the fixture) and "PASTE" as the paste buffer.
class Buffers : public ::testing::Test {
protected:
    // Members are built before this body runs. So f's editor exists when main is read from the
    // location and when PASTE is created, and PASTE only then becomes the paste buffer.
    Buffers() { pasteBuffer() = paste; }
    void run(FunctionCode code, Count count = {}) { f.commands.dispatch(code, count); }
    // The answer must be queued before dispatch because the function reads it when it prompts for
    // a name.
    void go(FunctionCode code, std::string name) {
        f.view.answers.push_back(std::move(name));
        run(code);
    }
    std::string current() const { return std::string(location().buffer->nameView()); }

    EditingFixture f;
    TextBuffer* main = location().buffer;
    TextBuffer* paste = createBuffer("PASTE", false);
};

TEST_F(Buffers, TheRingWithTwoBuffers) {
    go(kCreateBuffer, "OTHER");
    EXPECT_EQ(current(), "OTHER");
    run(kRingRight);
    EXPECT_EQ(current(), "MAIN");
    run(kRingLeft);
    EXPECT_EQ(current(), "OTHER");
    EXPECT_TRUE(f.view.messages.empty());
}

// At first the paste buffer is outside the rotation set, so ring right from MAIN finds nothing.
// Setting Rotate with a count of 1 while PASTE is current lets the ring reach it.
TEST_F(Buffers, ThePasteBufferIsSkippedUntilItJoinsTheRotationSet) {
    run(kRingRight);
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kNoMoreInRotation});
    EXPECT_EQ(current(), "MAIN");
    go(kGoToBuffer, "PASTE");
    run(kRotation, {1, true});
    EXPECT_EQ(f.view.texts, std::vector<std::string>{"Rotate: Yes"});
    run(kRingRight);
    EXPECT_EQ(current(), "MAIN");
    run(kRingRight);
    EXPECT_EQ(current(), "PASTE");
    run(kRotation);  // without a count the flag turns over
    EXPECT_EQ(f.view.texts.back(), "Rotate: No ");
}

TEST_F(Buffers, GoingToAMissingBufferWithoutCreating) {
    go(kGoToBuffer, "NONE");
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kInvalidTextBuffer});
    EXPECT_EQ(findBuffer("NONE"), nullptr);
}

// The cases trace the split counts. 20 lines in 2 parts give 10 on top, and 4 in 2 give 2. Three
// lines in 2 or 3 parts are refused as too small, and so are 0 or 1 parts.
TEST_F(Buffers, SplitCounts) {
    struct Case {
        LineNumber lines;
        std::int32_t parts;
        std::int32_t topLines;  // 0: too small to split
    };
    // Split 2/3 of 20 lines leaves 14 on top and gives 6 to the bottom.
    const Case cases[] = {{20, 3, 14}, {20, 2, 10}, {4, 2, 2}, {3, 2, 0}, {3, 3, 0}, {20, 0, 0}, {20, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lines << " lines in " << c.parts);
        // Every case starts from MAIN with its own window height and empty records, since a
        // successful split leaves BOTTOM current.
        switchToBuffer(main);
        main->windowLines = c.lines;
        f.view.splits.clear();
        f.view.messages.clear();
        f.view.answers = {"BOTTOM"};
        run(kSplit, {c.parts, true});
        if (c.topLines == 0) {
            EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kCannotSplitTiny});
            EXPECT_TRUE(f.view.splits.empty());
            EXPECT_EQ(current(), "MAIN");
            continue;
        }
        ASSERT_EQ(f.view.splits.size(), 1u);
        EXPECT_EQ(f.view.splits[0].first, c.topLines);
        EXPECT_EQ(f.view.splits[0].second, "BOTTOM");
        EXPECT_EQ(current(), "BOTTOM");
        EXPECT_TRUE(findBuffer("BOTTOM")->has(TextBuffer::kInRotation));
    }
}

TEST_F(Buffers, DeletingBuffers) {
    run(kDeleteBuffer);
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kCannotDeletePrimary});
    // Buffers still in use are refused.
    for (const char* name : {"PASTE", "_UNDL"}) {
        SCOPED_TRACE(name);
        f.view.messages.clear();
        // _UNDL only exists once reservedBuffer has made it.
        if (std::string_view(name) == "_UNDL") reservedBuffer(kUndeleteLine);
        go(kGoToBuffer, name);
        run(kDeleteBuffer);
        EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kInvalidTextBuffer});
        EXPECT_NE(findBuffer(name), nullptr);
    }
    go(kCreateBuffer, "OTHER");
    // Marker 3 points into OTHER, so deleting that buffer must also drop the marker.
    setMarker(3, location().buffer, 1, 0);
    run(kDeleteBuffer);
    EXPECT_EQ(current(), "MAIN");
    EXPECT_EQ(findBuffer("OTHER"), nullptr);
    EXPECT_EQ(findMarker(3), nullptr);
}

// The bar marks the editing location. Erasing leaves one empty record and clears Modified, and
// undelete puts the erased lines back before the location.
TEST_F(Buffers, EraseThenUndelete) {
    f.load("abc\nd|ef");
    main->flags |= TextBuffer::kModified;
    run(kEraseBuffer);
    EXPECT_EQ(f.text(), "|");
    EXPECT_FALSE(main->has(TextBuffer::kModified));
    EXPECT_EQ(countChain(main->topRecord), 1);
    run(kUndeleteLines);
    EXPECT_EQ(f.text(), "|abc\ndef");
}

}  // namespace
}  // namespace nib
