// The whole editor on a recording window, driven by keystrokes: what is
// typed and the functions it runs end up on the screen.
#include "nib/commands/editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/tests/scripted_keys.h"
#include "nib/engine/editing_location.h"
#include "nib/tests/harness/recording_window.h"

namespace nib {
namespace {

using Keys = testing::EditorScript;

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

// Menu choices reach the editor with their count and text, as the window's
// keyboard input hands them over just before their kind-5 event.
class MenuKeys : public KeySource {
public:
    std::optional<KeyEvent> readKey() override {
        if (script.empty()) return std::nullopt;
        const Step next = script.front();
        script.pop_front();
        if (!next.menu) return next.key;
        editor->takeMenuArguments(*next.menu);
        return functionKey(next.menu->code);
    }
    void type(std::string_view text) {
        for (char ch : text) script.push_back({typedKey(static_cast<std::uint8_t>(ch)), std::nullopt});
    }
    void press(std::string_view word) { script.push_back({testing::key(word), std::nullopt}); }
    void choose(MenuCommand command) { script.push_back({{}, std::move(command)}); }

    struct Step {
        KeyEvent key;
        std::optional<MenuCommand> menu;
    };
    std::deque<Step> script;
    Editor* editor = nullptr;
};

TEST(EditorMenus, AChoiceRunsWithItsCountAndTextButAnswersNoLaterPrompt) {
    testing::RecordingWindow window;
    MenuKeys input;
    Editor editor{window, input, {.columns = 80, .colour = false}};
    input.editor = &editor;
    input.type("abc");
    input.choose({0x94, 3, {}});  // three blanks, the cursor before them
    input.type("x");
    editor.run();
    EXPECT_EQ(window.row(1), "abcx");
    EXPECT_EQ(window.caretColumn, 4);
    // A choice with a text runs with it: no "Expand:" prompt.
    input.choose({0xE8, std::nullopt, "NOSUCHWORD"});
    editor.run();
    EXPECT_NE(window.row(25).find("Invalid text insertion keyword"), std::string::npos) << window.row(25);
    // Chosen while the "Command:" prompt is open, it does not run there, and
    // its text does not answer the prompt the next function opens.
    input.press("F7");
    input.type("INSE");
    input.choose({0xE8, std::nullopt, "NOSUCHWORD"});
    input.press("RETURN");
    input.type("YEAR");
    input.press("RETURN");
    editor.run();
    // "YEAR" answered "Expand:" (it is not typed text), and the year went in.
    const std::string line = window.row(1);
    ASSERT_EQ(line.size(), 8u) << line;
    EXPECT_TRUE(std::all_of(line.begin() + 4, line.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) << line;
}

}  // namespace
}  // namespace nib
