/*
 * Tests for the prompt line, where promptInput reads keys the harness queued beforehand, edits
 * them on row 24 and leaves the entered text in arguments(). Each answer is appended to the
 * reserved history buffer of the prompt kind it was asked for. The buffer, caret, key modes and
 * edit settings in force before the prompt come back afterwards. The cases cover defaults, empty
 * answers, cancelling, ending keys, which functions may act on the line, the length limit and a
 * message that pauses mid-prompt.
 */
#include "nib/engine/display/prompt_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nib/engine/editing_location.h"
#include "nib/tests/harness/editor_harness.h"

namespace nib {
namespace {

using testing::EditorHarness;

constexpr KeyEvent kReturn{0, 0x0D};
constexpr KeyEvent kUp{1, 0x80};
constexpr KeyEvent kControlU{0, 0x15};

// Answers one "Command:" prompt with `typed` and Return.
bool answer(EditorHarness& editor, const std::string& typed, bool showDefault = false, bool allowEmpty = false) {
    editor.type(typed);
    editor.press(kReturn);
    return editor.prompt.promptInput(kCommandHistory, "Command: ", showDefault, allowEmpty);
}

TEST(PromptLine, AnEnteredLineGoesToTheArgumentsAndStaysVisible) {
    EditorHarness editor;
    editor.setLines(*editor.primary, {"text"});
    EXPECT_TRUE(answer(editor, "sort/x"));
    EXPECT_EQ(editor.prompt.arguments().view(), "sort/x");
    EXPECT_EQ(editor.row(24), "Command: sort/x");
    editor.messages.clearAfterKeystroke();  // the next keystroke clears it
    EXPECT_EQ(editor.row(24), "");
    // The answer is also appended to the command history's reserved buffer.
    EXPECT_EQ(editor.lines(*reservedBuffer(kCommandHistory)), std::vector<std::string>{"sort/x"});
    // The buffer that was current is current again, with the caret.
    EXPECT_EQ(location().buffer, editor.primary);
    EXPECT_EQ(editor.caret(), std::make_pair(1, 1));
    // ranDry stays false: Return ended the input, not an empty key queue.
    EXPECT_FALSE(editor.keys.ranDry);
}

TEST(PromptLine, TheLineIsEditedInTheNarrowedPromptWindow) {
    EditorHarness editor;
    // Typing, rubbing out and moving left before Return.
    editor.type("abd");
    // Rubout removes 'd', and the left key puts the caret between 'a' and 'b', so X is inserted
    // there: abd, then ab, then aXb.
    editor.press({0, 0x7F});
    editor.press({1, 0x83});
    editor.type("X");
    editor.press(kReturn);
    EXPECT_TRUE(editor.prompt.promptInput(kFileHistory, "Edit: ", false, false));
    EXPECT_EQ(editor.prompt.arguments().view(), "aXb");
    EXPECT_EQ(editor.row(24), "Edit: aXb");
    WindowInfo info;
    // The prompt window spans columns 1 to 80.
    ASSERT_EQ(editor.screen.windowInfo(editor.display.promptWindow(), info), kov::kSuccess);
    EXPECT_EQ(info.left, 1);
    EXPECT_EQ(info.right, 80);
}

TEST(PromptLine, DefaultsEmptyAnswersAndCancels) {
    struct Case {
        std::vector<KeyEvent> keys;
        bool showDefault;
        bool allowEmpty;
        bool entered;
        std::string arguments;
        std::string promptRow;
    };
    // Each editor first answers "first", then clears the arguments and the message row, leaving
    // one history entry. With showDefault that entry shows as "(first)" on row 25, and a bare
    // Return takes it. This prompt has no trailing space, hence "Command:n".
    const Case cases[] = {
        {{kReturn}, true, false, true, "first", "Command:"},          // the previous answer
        {{kReturn}, false, false, false, "", ""},                     // empty is no answer
        {{kReturn}, false, true, true, "", "Command:"},               // unless allowed
        {{kControlU}, true, true, false, "", ""},                     // cancelled on an empty line
        {{{0, 'a'}, kControlU, kControlU}, true, true, false, "", ""},  // emptied, then cancelled
        {{{0, 'n'}, kReturn}, true, false, true, "n", "Command:n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments + "|" + c.promptRow);
        EditorHarness editor;
        ASSERT_TRUE(answer(editor, "first"));
        editor.prompt.arguments().set({});
        editor.messages.clearAfterKeystroke();
        for (KeyEvent key : c.keys) editor.press(key);
        EXPECT_EQ(editor.prompt.promptInput(kCommandHistory, "Command:", c.showDefault, c.allowEmpty), c.entered);
        EXPECT_EQ(editor.prompt.arguments().view(), c.arguments);
        EXPECT_EQ(editor.row(24), c.promptRow);
        EXPECT_EQ(editor.row(25), c.showDefault ? "(first)" : "");
        EXPECT_FALSE(editor.keys.ranDry);
    }
}

TEST(PromptLine, EndingKeysEndTheInputWhateverTheyAreBoundTo) {
    const KeyEvent endings[] = {{0, 0x0D}, {1, 0x84}, {1, 0x90}, {1, 0x91}, {0, 0x1B}, {0, 0x00}, {5, 0x8E}};
    for (KeyEvent ending : endings) {
        SCOPED_TRACE(ending.code);
        EditorHarness editor;
        editor.type("go");
        editor.press(ending);
        editor.type("left over");
        EXPECT_TRUE(editor.prompt.promptInput(kSearchHistory, "Search: ", false, false));
        EXPECT_EQ(editor.prompt.arguments().view(), "go");
        // "left over" is 9 keys, all still queued after the ending key, so promptInput read
        // nothing past it.
        EXPECT_EQ(editor.keys.keys.size(), 9u);
    }
}

TEST(PromptLine, OnlyTheLineEditingFunctionsAct) {
    EditorHarness editor;
    editor.type("ab");
    editor.pressFunction(0x26);  // delete line: not on the prompt line
    editor.pressFunction(0x21);  // new line
    editor.pressFunction(0x1B);  // left
    editor.press(kReturn);
    EXPECT_TRUE(editor.prompt.promptInput(kCommandHistory, "Command: ", false, false));
    // Only three functions reached dispatch: the two typed characters give the two 0x1E entries,
    // and left gives 0x1B. Delete line and new line were dropped, and the text stays "ab".
    EXPECT_EQ(editor.functions.dispatched, (std::vector<int>{0x1E, 0x1E, 0x1B}));
    EXPECT_EQ(editor.prompt.arguments().view(), "ab");
    // promptAcceptsFunction is the filter behind that; these codes pass and those in the next list
    // are refused.
    for (int code : {0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0xEC, 0x1F, 0x20, 0x22, 0x25, 0xFD, 0x28, 0x2D, 0x2E, 0x40, 0x41,
                     0x42, 0x43, 0x59, 0x5B, 0x5C, 0x5F, 0x60, 0x67, 0x9F, 0xA9, 0xB5})
        EXPECT_TRUE(promptAcceptsFunction(code)) << code;
    for (int code : {0x00, 0x11, 0x21, 0x26, 0x2C, 0x8E, 0x56, 0xFF}) EXPECT_FALSE(promptAcceptsFunction(code)) << code;
}

TEST(PromptLine, EachPromptKeepsItsLastTenAnswers) {
    EditorHarness editor;
    // Twelve answers leave the ten newest, "answer 3" to "answer 12", in the command history.
    for (int i = 1; i <= 12; ++i) ASSERT_TRUE(answer(editor, "answer " + std::to_string(i)));
    std::vector<std::string> expected;
    for (int i = 3; i <= 12; ++i) expected.push_back("answer " + std::to_string(i));
    EXPECT_EQ(editor.lines(*reservedBuffer(kCommandHistory)), expected);
    // Other prompts have histories of their own.
    ASSERT_TRUE(answer(editor, "x"));
    editor.type("name");
    editor.press(kReturn);
    ASSERT_TRUE(editor.prompt.promptInput(kFileHistory, "Write: ", false, false));
    EXPECT_EQ(editor.lines(*reservedBuffer(kFileHistory)), std::vector<std::string>{"name"});
    // Up recalls an earlier answer.
    editor.press(kUp);
    editor.press(kUp);
    editor.press(kReturn);
    ASSERT_TRUE(editor.prompt.promptInput(kCommandHistory, "Command: ", false, false));
    EXPECT_EQ(editor.prompt.arguments().view(), "answer 12");
}

TEST(PromptLine, InputThatEndsCancelsThePrompt) {
    EditorHarness editor;
    editor.type("half");  // and then no more keys: the editor is closing
    // After "half" the queue is empty, and the prompt is cancelled rather than entering a partial
    // line, even with empty answers allowed. It still clears row 24 and restores the buffer.
    EXPECT_FALSE(editor.prompt.promptInput(kCommandHistory, "Command: ", true, true));
    EXPECT_TRUE(editor.keys.ranDry);
    EXPECT_EQ(editor.row(24), "");
    EXPECT_EQ(location().buffer, editor.primary);
}

TEST(PromptLine, AnswersAreCutToSeventyNineCharacters) {
    EditorHarness editor;
    // Characters past the 79th are dropped, and the answer still counts as entered.
    ASSERT_TRUE(answer(editor, std::string(100, 'z')));
    EXPECT_EQ(editor.prompt.arguments().view(), std::string(79, 'z'));
}

TEST(PromptLine, ModesAndSettingsComeBackAfterThePrompt) {
    EditorHarness editor;
    // Values that differ from what the prompt uses are set first, so the test can tell what
    // promptInput changes and restores.
    editor.functions.shiftState = key_mode::kCommandKeyState;
    editor.functions.typingFunction = key_mode::kOverstrikeTyping;
    editSettings().newLine = true;
    editSettings().wrapColumn = 60;
    std::pair<int, int> modesDuring;
    EditSettings settingsDuring;
    // onDispatch runs for each function dispatched while "abc" is typed, capturing the state in
    // force inside the prompt.
    editor.functions.onDispatch = [&](int) {
        modesDuring = {editor.functions.shiftState, editor.functions.typingFunction};
        settingsDuring = editSettings();
    };
    ASSERT_TRUE(answer(editor, "abc"));
    // Inside the prompt the state is keypad state, insert typing, newLine off and a wrap column of
    // 0. Afterwards each value is back as it was.
    EXPECT_EQ(modesDuring, std::make_pair(key_mode::kKeypadState, key_mode::kInsertTyping));
    EXPECT_FALSE(settingsDuring.newLine);
    EXPECT_EQ(settingsDuring.wrapColumn, 0);
    EXPECT_EQ(editor.functions.shiftState, key_mode::kCommandKeyState);
    EXPECT_EQ(editor.functions.typingFunction, key_mode::kOverstrikeTyping);
    EXPECT_TRUE(editSettings().newLine);
    EXPECT_EQ(editSettings().wrapColumn, 60);
}

TEST(PromptLine, AReservedBufferCannotPromptIntoItself) {
    EditorHarness editor;
    // With a reserved history buffer current, promptInput refuses at once with the reserved-buffer
    // message and reads no key.
    switchToBuffer(reservedBuffer(kCommandHistory));
    EXPECT_FALSE(editor.prompt.promptInput(kCommandHistory, "Command: ", false, false));
    EXPECT_EQ(editor.row(25), "String input not allowed from reserved buffer");
    EXPECT_EQ(editor.keys.keysRead, 0);
}

TEST(PromptLine, APauseDuringThePromptGivesTheRowBack) {
    EditorHarness editor;
    ASSERT_TRUE(answer(editor, "first"));
    editor.messages.clearAfterKeystroke();
    editor.type("ab");
    editor.press({5, 0xEC});  // accepted; here it raises a message
    editor.press({0, 'k'});   // read by the pause
    editor.press(kReturn);
    // The default "(first)" is still unread, so the message pauses first.
    editor.functions.onDispatch = [&](int code) {
        if (code == 0xEC) editor.messages.showMessage(0x30030016);
    };
    EXPECT_TRUE(editor.prompt.promptInput(kCommandHistory, "Command: ", true, false));
    // The pause's key never reaches the line: the line stays "ab", and row 24 shows the prompt
    // again after the pause used it.
    EXPECT_EQ(editor.row(25), "Search failure");
    EXPECT_EQ(editor.row(24), "Command: ab");
}

}  // namespace
}  // namespace nib
