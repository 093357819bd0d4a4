// Where the display layer gets keys and functions from. The keyboard layer
// feeds a KeySource (the keystroke ring in the editor, a script in tests);
// the key translation of the editing functions implements FunctionKeys for
// the prompt line, which reads whole functions rather than single keys.
#pragma once

#include <cstdint>

namespace nib {

// A keystroke event: kind 0 a typed character (code 0..255), 1 a named key
// (code 0x80 and above), 2..4 events that only advance the shift state,
// 5 a function code delivered directly (menus).
struct KeyEvent {
    std::uint8_t kind = 0;
    std::uint16_t code = 0;
    bool operator==(const KeyEvent&) const = default;
};

namespace key_kind {
inline constexpr std::uint8_t kCharacter = 0;
inline constexpr std::uint8_t kNamedKey = 1;
inline constexpr std::uint8_t kFunction = 5;
}  // namespace key_kind

class KeySource {
public:
    virtual ~KeySource() = default;
    // The next keystroke, waiting for one (journalled like every keystroke).
    virtual KeyEvent readKey() = 0;
};

// One translated function: its code and count, and the key event that
// completed it (the prompt line ends on some keys whatever they are bound to).
struct FunctionStep {
    int code = 0;
    std::int32_t count = 1;
    KeyEvent key;
};

class FunctionKeys {
public:
    virtual ~FunctionKeys() = default;
    // Reads key events until they make a function (the key translation).
    virtual FunctionStep nextFunction() = 0;
    // Runs an editing function on the current buffer.
    virtual void dispatch(int code, std::int32_t count) = 0;
};

// What the key translation and the typing functions keep between keys; the
// prompt line overrides them while it reads a line and the mode indicator
// shows them.
struct KeyModes {
    static constexpr int kKeypadState = 0;
    static constexpr int kCommandKeyState = 2;
    static constexpr int kInsertTyping = 0x1E;
    static constexpr int kOverstrikeTyping = 0x5F;

    int shiftState = kKeypadState;
    int typingFunction = kInsertTyping;
};

// The process-wide modes, owned by the editing thread.
KeyModes& keyModes();

}  // namespace nib
