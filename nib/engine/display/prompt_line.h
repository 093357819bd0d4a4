// The prompt line (the second-to-last row): reads one line of input as a
// record of a reserved buffer that keeps that prompt's history, offers the
// previous answer as the default, and leaves the answer in the
// typed-argument area for the commands.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/status.h"
#include "nib/engine/display/editor_display.h"
#include "nib/engine/display/key_source.h"
#include "nib/engine/display/message_line.h"

namespace nib {

// The text of the last line entered at a prompt or given as a command
// argument, and how far the commands have read it.
struct TypedArguments {
    static constexpr std::size_t kSize = 160;
    std::array<char, kSize> text{};
    std::size_t length = 0;
    std::size_t readOffset = 0;

    // Keeps at most kSize characters; the read offset goes back to 0.
    void set(std::string_view value);
    std::string_view view() const { return {text.data(), length}; }
};

// The longest answer a prompt gives.
inline constexpr std::size_t kPromptAnswerLength = 79;

namespace prompt_function {
inline constexpr int kCancelOnEmpty = 0x43;  // "To beginning of line(s)"; cancels on an empty line
inline constexpr int kEndInput = 0x8E;       // CMDMODE
}  // namespace prompt_function

// The editing functions that act on the prompt line; all others are ignored.
bool promptAcceptsFunction(int code);
// The keystrokes that end the input whatever they are bound to: Return,
// keypad Enter, keypad 4 and 5, Escape and character 0.
bool promptEndsOnKey(KeyEvent key);

class PromptLine {
public:
    PromptLine(EditorDisplay& display, MessageLine& messages, FunctionKeys& functions);

    // Reads a line at the prompt `prompt` into the history buffer of
    // reserved slot `historyIndex`, in the keypad state with insert typing,
    // "New line:" and word wrap off. True when a line was entered (it is in
    // arguments()); false when cancelled, or empty without `allowEmpty`. With
    // `showDefault` the previous answer is shown on the message line and an
    // empty line takes it.
    bool promptInput(int historyIndex, std::string_view prompt, bool showDefault, bool allowEmpty);

    TypedArguments& arguments() { return arguments_; }
    // The keystroke that ended the last prompt (Return when it ended
    // otherwise); a search takes its direction from keypad 4 and 5.
    KeyEvent endingKey() const { return endingKey_; }

private:
    void drawPrompt(std::string_view prompt, int right);

    EditorDisplay& display_;
    MessageLine& messages_;
    FunctionKeys& functions_;
    TypedArguments arguments_;
    KeyEvent endingKey_{0, 0x0D};
};

}  // namespace nib
