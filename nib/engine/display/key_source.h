// Where the display layer gets keys and functions from. The keyboard layer
// is a KeySource (the keystroke ring in the editor, a script in tests); the
// key translation and the editing functions are FunctionKeys for the prompt
// line, which reads whole functions rather than single keys.
#pragma once

#include <cstdint>
#include <optional>

#include "nib/engine/display/key_event.h"

namespace nib {

class KeySource {
public:
    virtual ~KeySource() = default;
    // The next keystroke, waiting for one (journalled like every
    // keystroke); nullopt when no more will come (the editor is closing).
    virtual std::optional<KeyEvent> readKey() = 0;
};

// One translated function: its code and count, and the key event that
// completed it (the prompt line ends on some keys whatever they are bound
// to). `inputEnded` when no more keys will come (the editor is closing).
struct FunctionStep {
    int code = 0;
    std::int32_t count = 1;
    KeyEvent key;
    bool inputEnded = false;
};

class FunctionKeys {
public:
    virtual ~FunctionKeys() = default;
    // Reads key events until they make a function (the key translation).
    virtual FunctionStep nextFunction() = 0;
    // Runs an editing function on the current buffer.
    virtual void dispatch(int code, std::int32_t count) = 0;
    // Around a prompt line: the translation saves its modes and reads in
    // the keypad state with insert typing, then gets its modes back.
    virtual void enterPrompt() {}
    virtual void leavePrompt() {}
};

// The shift states and typing functions the mode indicator tells apart.
namespace key_mode {
inline constexpr int kKeypadState = 0;
inline constexpr int kCommandKeyState = 2;
inline constexpr int kInsertTyping = 0x1E;
inline constexpr int kOverstrikeTyping = 0x5F;
}  // namespace key_mode

}  // namespace nib
