// The whole editor on a recording window, driven by keystrokes: what is
// typed and the functions it runs end up on the screen.
#include "nib/commands/editor.h"

#include <gtest/gtest.h>

#include <deque>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/tests/scripted_keys.h"
#include "nib/engine/editing_location.h"
#include "nib/tests/harness/recording_window.h"

namespace nib {
namespace {

using Keys = testing::ScriptedKeys;

class EditorTest : public ::testing::Test {
protected:
    testing::RecordingWindow window;
    Keys keys;
    Editor editor{window, keys, {.columns = 80, .colour = false}};
};

TEST_F(EditorTest, TypedTextAndLinesAppearOnTheScreen) {
    keys.type("Hello");
    keys.press({"RETURN"});
    keys.type("world");
    // UP keeps the column (the end of "Hello"), where END would go on to
    // the next line's end; HOME first keeps it on line 1.
    keys.press({"UP", "HOME", "END"});
    editor.run();
    EXPECT_EQ(window.row(1), "Hello");
    EXPECT_EQ(window.row(2), "world");
    EXPECT_EQ(window.caretRow, 0);
    EXPECT_EQ(window.caretColumn, 5);
}

TEST_F(EditorTest, MessagesAndTheModeIndicatorShow) {
    keys.press({"UP"});
    editor.run();
    EXPECT_EQ(window.row(25).substr(0, 26), "Advance past top of buffer");
    keys.press({"INSERT"});
    editor.run();
    EXPECT_NE(window.row(25).find("Change"), std::string::npos);
}

TEST_F(EditorTest, EscapeEntersTheCommandKeysWhereDigitsCount) {
    keys.type("abcdefghijklmnop");
    keys.press({"HOME", "ESC", "1", "2", "D"});
    editor.run();
    EXPECT_EQ(window.row(1), "mnop");
    EXPECT_NE(window.row(25).find("Command"), std::string::npos);
    // ENTER in the command-key state goes back to typing.
    keys.press({"ENTER"});
    keys.type("x");
    editor.run();
    EXPECT_EQ(window.row(1), "xmnop");
    EXPECT_EQ(window.row(25).find("Command"), std::string::npos);
}

TEST_F(EditorTest, PromptsReadTheirAnswerThroughTheKeyTranslation) {
    keys.type("a");
    keys.press({"RETURN"});
    keys.type("b");
    keys.press({"RETURN"});
    keys.type("c");
    // GOLD ^G: "Go to line:", answered with 2 and Return.
    keys.press({"PF1", "^G"});
    keys.type("2");
    keys.press({"RETURN"});
    editor.run();
    EXPECT_EQ(location().buffer->currentLine, 2);
    EXPECT_EQ(window.row(24).substr(0, 12), "Go to line:2");
}

TEST_F(EditorTest, ScrollingFollowsTheCursorDownALongBuffer) {
    for (int i = 0; i < 60; ++i) {
        keys.type(std::to_string(i));
        keys.press({"RETURN"});
    }
    keys.press({"PF1", "UP"});
    editor.run();
    EXPECT_EQ(window.row(1), "0");
    keys.press({"PF1", "DOWN"});
    editor.run();
    EXPECT_EQ(location().buffer->currentLine, 61);
    const int row = window.caretRow + 1;
    EXPECT_EQ(row, location().buffer->cursorRow);
    EXPECT_EQ(window.row(row - 1), "59");
}

// "All" replaces without asking and without moving the window each time; the
// window still ends at the last replacement, showing the replaced text.
TEST_F(EditorTest, SubstituteAllEndsWithTheWindowOnTheLastReplacement) {
    for (int i = 0; i < 60; ++i) {
        keys.type("foo " + std::to_string(i));
        keys.press({"RETURN"});
    }
    keys.press({"PF1", "UP"});
    editor.run();
    keys.type("foo");
    keys.press({"RETURN"});
    keys.type("bar");
    keys.press({"RETURN", "A"});
    editor.runFunction(0xC8);
    editor.run();
    EXPECT_EQ(location().buffer->currentLine, 60);
    const int row = window.caretRow + 1;
    EXPECT_EQ(row, location().buffer->cursorRow);
    EXPECT_EQ(window.row(row), "bar 59");
    EXPECT_EQ(window.row(row - 1), "bar 58");
}

}  // namespace
}  // namespace nib
