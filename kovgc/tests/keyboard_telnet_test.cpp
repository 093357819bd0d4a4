// Telnet mode: the translator turns keys into characters (upstream ring) and
// VT100 sequences (keyboard ring).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kovgc/emulation/keyboard/keyboard.h"
#include "kovgc/tests/keyboard_test_fakes.h"

namespace kov::gc {
namespace {

using test::FakeRing;
using test::RecordingSession;

// One key event, a press or a release of one PcKey, in the order it is fed to the keyboard.
struct Stroke {
    KeyAction action;
    PcKey key;
};

Stroke down(PcKey key) { return {KeyAction::Press, key}; }
Stroke up(PcKey key) { return {KeyAction::Release, key}; }

struct TelnetCase {
    const char* name;
    std::vector<Stroke> strokes;
    // Copied into the recording session before typing; it is the system Caps Lock state the
    // keyboard asks for.
    bool capsLock;
    std::string characters;  // expected on the upstream ring
    std::string sequences;   // expected on the keyboard ring
};

// A key tapped while a modifier is held.
std::vector<Stroke> with(PcKey modifier, PcKey key) {
    // The order matters because the translator keeps modifier state from one event to the next.
    // The modifier goes down before the key and comes up after it, so the key is translated with
    // the modifier held.
    return {down(modifier), down(key), up(key), up(modifier)};
}
// A press followed by a release of the same key, with no modifier held.
std::vector<Stroke> tap(PcKey key) { return {down(key), up(key)}; }

// Cases that end with a key still held, such as ctrl_over_shift, check what the press alone
// produced. With Shift and Ctrl both held, Ctrl decides and digit 6 gives 0x1E. Right Ctrl and
// both Alt keys change nothing here, and one Shift release ends Shift even while the other Shift
// is still down.
const TelnetCase kCases[] = {
    {"letter", tap(PcKey::A), false, "a", ""},
    {"cursor_up", tap(PcKey::Up), false, "", "\x1B[A"},
    {"keypad_8_is_application_keypad", tap(PcKey::Keypad8), false, "", "\x1BOx"},
    {"f1_is_pf1", tap(PcKey::F1), false, "", "\x1BOP"},
    {"num_lock_is_pf1", tap(PcKey::NumLock), false, "", "\x1BOP"},
    {"f6", tap(PcKey::F6), false, "", "\x1B[17~"},
    {"f12", tap(PcKey::F12), false, "", "\x1B[24~"},
    {"grey_home_as_keypad_7", tap(PcKey::Home), false, "", "\x1BOw"},
    {"f5_as_xterm", tap(PcKey::F5), false, "", "\x1B[15~"},
    {"insert_as_xterm", tap(PcKey::Insert), false, "", "\x1B[2~"},
    {"delete_as_xterm", tap(PcKey::Delete), false, "", "\x1B[3~"},
    {"keypad_plus_sends_nothing", tap(PcKey::KeypadPlus), false, "", ""},
    {"keypad_slash_sends_nothing", tap(PcKey::KeypadDivide), false, "", ""},
    {"keypad_enter", tap(PcKey::KeypadEnter), false, "", "\x1BOM"},
    {"keypad_minus", tap(PcKey::KeypadMinus), false, "", "\x1BOm"},
    {"keypad_period", tap(PcKey::KeypadPeriod), false, "", "\x1BOn"},
    {"shift_f1_sends_nothing", with(PcKey::LeftShift, PcKey::F1), false, "", ""},
    {"ctrl_up_sends_the_arrow", with(PcKey::LeftCtrl, PcKey::Up), false, "", "\x1B[A"},
    {"shift_letter", with(PcKey::RightShift, PcKey::A), false, "A", ""},
    {"caps_lock_letter", tap(PcKey::A), true, "A", ""},
    {"caps_lock_shift_letter", with(PcKey::LeftShift, PcKey::A), true, "A", ""},
    {"caps_lock_leaves_digits", tap(PcKey::Digit1), true, "1", ""},
    {"ctrl_enter_is_t", with(PcKey::LeftCtrl, PcKey::Enter), false, "t", ""},
    {"shift_tab_is_0c", with(PcKey::LeftShift, PcKey::Tab), false, "\x0C", ""},
    {"ctrl_a", with(PcKey::LeftCtrl, PcKey::A), false, "\x01", ""},
    {"ctrl_q_is_not_xon", with(PcKey::LeftCtrl, PcKey::Q), false, "\x01", ""},
    {"ctrl_over_shift", {down(PcKey::LeftShift), down(PcKey::LeftCtrl), down(PcKey::Digit6)}, false, "\x1E", ""},
    {"right_ctrl_is_not_ctrl", with(PcKey::RightCtrl, PcKey::A), false, "a", ""},
    {"alt_is_not_tracked", with(PcKey::LeftAlt, PcKey::X), false, "x", ""},
    {"right_alt_is_not_tracked", with(PcKey::RightAlt, PcKey::X), false, "x", ""},
    {"alt_alone_sends_nothing", tap(PcKey::LeftAlt), false, "", ""},
    {"shift_released", {down(PcKey::LeftShift), up(PcKey::LeftShift), down(PcKey::A)}, false, "a", ""},
    {"either_shift_release_ends_shift",
     {down(PcKey::LeftShift), down(PcKey::RightShift), up(PcKey::RightShift), down(PcKey::A)}, false, "a", ""},
};

// A keyboard fed `strokes` with the session's state as given: what reached
// the upstream ring (characters) and the keyboard ring (sequences).
struct Typed {
    std::string characters;
    std::string sequences;
    // Read from the session after typing, so it also counts any beeps the session held before this
    // call.
    int beeps;
};

// Each call builds a keyboard on two fresh rings of the default 2048-byte capacity, so no case
// here fills a ring. The session comes in by reference, so the caller's Caps Lock and key modes
// apply. The return values of keyEvent are ignored, and only the bytes that landed on each ring
// are compared.
Typed typeStrokes(const std::vector<Stroke>& strokes, RecordingSession& session) {
    FakeRing keyboardRing;
    FakeRing upstream;
    Keyboard keyboard(keyboardRing, upstream, session);
    for (const Stroke& stroke : strokes) keyboard.keyEvent(stroke.action, stroke.key);
    return {upstream.drain(), keyboardRing.drain(), session.beeps};
}

class TelnetKeys : public ::testing::TestWithParam<TelnetCase> {};

// Besides both rings' contents, every Telnet case must finish without a beep, because a beep would
// mean some output was dropped.
TEST_P(TelnetKeys, SendWhatTheKeyMeans) {
    const TelnetCase& c = GetParam();
    RecordingSession session;
    session.capsLock = c.capsLock;
    const Typed typed = typeStrokes(c.strokes, session);
    EXPECT_EQ(typed.characters, c.characters);
    EXPECT_EQ(typed.sequences, c.sequences);
    EXPECT_EQ(typed.beeps, 0);
}

// The test names come from each case's name field, so these names must be unique and use only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Keys, TelnetKeys, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A UTF-8 host: the grey keys are editing keys while its keypad is numeric,
// the cursor keys follow its cursor-key mode, Alt puts ESC before a character.
struct Utf8KeyCase {
    // Like TelnetCase, except the session's key modes replace the Caps Lock flag.
    const char* name;
    std::vector<Stroke> strokes;
    KeyModes modes;
    std::string characters;
    std::string sequences;
};

// Compared with this value, kApplicationKeypad differs only in the third field, kApplicationCursor
// only in the second, and kNewLineMode only in a fourth field set to true.
constexpr KeyModes kNumericKeypad{true, false, false};
constexpr KeyModes kApplicationKeypad{true, false, true};
constexpr KeyModes kApplicationCursor{true, true, false};
constexpr KeyModes kNewLineMode{true, false, false, true};
// This is the only mode value whose first field is false. Its fourth field is true as in
// kNewLineMode, yet the return case below still gets a bare CR.
constexpr KeyModes kKov32NewLineMode{false, false, true, true};

// The modifier cases show how the parameter is built: Shift gives 2, Alt 3, Ctrl 5 and Ctrl with
// Shift 6, for example "\x1B[1;5C" for Ctrl with Right. With a modifier, Home uses the CSI form
// even in application keypad mode, and releasing the modifier first gives the plain sequence
// again.
const Utf8KeyCase kUtf8Cases[] = {
    {"home", tap(PcKey::Home), kNumericKeypad, "", "\x1B[1~"},
    {"end", tap(PcKey::End), kNumericKeypad, "", "\x1B[4~"},
    {"page_up", tap(PcKey::PageUp), kNumericKeypad, "", "\x1B[5~"},
    {"page_down", tap(PcKey::PageDown), kNumericKeypad, "", "\x1B[6~"},
    {"home_in_application_keypad", tap(PcKey::Home), kApplicationKeypad, "", "\x1BOw"},
    {"page_down_in_application_keypad", tap(PcKey::PageDown), kApplicationKeypad, "", "\x1BOs"},
    {"keypad_7_stays_the_keypads", tap(PcKey::Keypad7), kNumericKeypad, "", "\x1BOw"},
    {"cursor_up", tap(PcKey::Up), kNumericKeypad, "", "\x1B[A"},
    {"cursor_up_in_application_mode", tap(PcKey::Up), kApplicationCursor, "", "\x1BOA"},
    {"delete", tap(PcKey::Delete), kNumericKeypad, "", "\x1B[3~"},
    {"alt_is_an_escape_prefix", with(PcKey::LeftAlt, PcKey::X), kNumericKeypad, "\x1Bx", ""},
    {"alt_released", {down(PcKey::LeftAlt), up(PcKey::LeftAlt), down(PcKey::X)}, kNumericKeypad, "x", ""},
    {"right_alt_types_plainly", with(PcKey::RightAlt, PcKey::X), kNumericKeypad, "x", ""},
    // Modifiers on the grey and function keys, as a parameter.
    {"ctrl_right", with(PcKey::LeftCtrl, PcKey::Right), kNumericKeypad, "", "\x1B[1;5C"},
    {"shift_delete", with(PcKey::LeftShift, PcKey::Delete), kNumericKeypad, "", "\x1B[3;2~"},
    {"alt_home", with(PcKey::LeftAlt, PcKey::Home), kApplicationKeypad, "", "\x1B[1;3H"},
    {"ctrl_f5", with(PcKey::LeftCtrl, PcKey::F5), kNumericKeypad, "", "\x1B[15;5~"},
    {"shift_f1", with(PcKey::LeftShift, PcKey::F1), kNumericKeypad, "", "\x1B[1;2P"},
    {"ctrl_shift_up", {down(PcKey::LeftCtrl), down(PcKey::LeftShift), down(PcKey::Up)}, kNumericKeypad, "",
     "\x1B[1;6A"},
    {"modifier_released", {down(PcKey::LeftCtrl), up(PcKey::LeftCtrl), down(PcKey::Right)}, kNumericKeypad, "",
     "\x1B[C"},
    // New line mode: Return is CR LF; a Kov-32 host hears CR whatever it asked.
    {"return", tap(PcKey::Enter), kNumericKeypad, "\r", ""},
    {"return_in_new_line_mode", tap(PcKey::Enter), kNewLineMode, "\r\n", ""},
    {"return_of_a_kov32_host", tap(PcKey::Enter), kKov32NewLineMode, "\r", ""},
};

class Utf8Keys : public ::testing::TestWithParam<Utf8KeyCase> {};

// Unlike the Telnet cases, the beep count is not checked here.
TEST_P(Utf8Keys, SendWhatTheKeyMeans) {
    const Utf8KeyCase& c = GetParam();
    RecordingSession session;
    session.modes = c.modes;
    const Typed typed = typeStrokes(c.strokes, session);
    EXPECT_EQ(typed.characters, c.characters);
    EXPECT_EQ(typed.sequences, c.sequences);
}

INSTANTIATE_TEST_SUITE_P(Keys, Utf8Keys, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// CapsLock is pressed, the session's state is changed by hand between the press and the release,
// and the release returns false. Q then types 'Q'. After the system state is turned off and a
// second release arrives without a matching press, Q types 'q'. Nothing goes to the keyboard ring.
TEST(TelnetCapsLock, FollowsTheSystemWhenCapsLockIsReleased) {
    RecordingSession session;
    FakeRing keyboardRing;
    FakeRing upstream;
    Keyboard keyboard(keyboardRing, upstream, session);
    keyboard.keyEvent(KeyAction::Press, PcKey::CapsLock);
    session.capsLock = true;  // the system toggles it
    EXPECT_FALSE(keyboard.keyEvent(KeyAction::Release, PcKey::CapsLock));
    keyboard.keyEvent(KeyAction::Press, PcKey::Q);
    session.capsLock = false;
    keyboard.keyEvent(KeyAction::Release, PcKey::CapsLock);
    keyboard.keyEvent(KeyAction::Press, PcKey::Q);
    EXPECT_EQ(upstream.drain(), "Qq");
    EXPECT_EQ(keyboardRing.size(), 0u);
}

// Raw bytes go to the translator itself, with no Keyboard in front. An extended release and two
// extended make codes leave Shift and Ctrl up and produce no output.
TEST(TelnetTranslator, ExtendedReleasesAndUnknownExtendedCodesAreIgnored) {
    RecordingSession session;
    FakeRing keyboardRing;
    FakeRing upstream;
    KeyTranslator translator(upstream, keyboardRing, session);
    for (std::uint8_t byte : {0xE0, 0xC8, 0xE0, 0x2A, 0xE0, 0x1D}) translator.feed(byte);
    // The prefix applies to one byte only: 0x48 alone is keypad 8.
    translator.feed(0x48);
    EXPECT_FALSE(translator.shiftDown());
    EXPECT_FALSE(translator.ctrlDown());
    EXPECT_EQ(keyboardRing.drain(), "\x1BOx");
    EXPECT_EQ(upstream.size(), 0u);
}

// The keyboard ring holds 4 bytes and the upstream ring holds 1. F6's 5-byte sequence is dropped
// whole with a beep, Up's 3 bytes fit, A fills the upstream ring, and B is dropped with the second
// beep.
TEST(TelnetTranslator, FullRingsDropWholeOutputWithABeep) {
    RecordingSession session;
    FakeRing keyboardRing(4);
    FakeRing upstream(1);
    Keyboard keyboard(keyboardRing, upstream, session);
    keyboard.keyEvent(KeyAction::Press, PcKey::F6);  // 5 bytes: no room
    keyboard.keyEvent(KeyAction::Press, PcKey::Up);  // 3 bytes: fit
    keyboard.keyEvent(KeyAction::Press, PcKey::A);
    keyboard.keyEvent(KeyAction::Press, PcKey::B);   // upstream full
    EXPECT_EQ(keyboardRing.drain(), "\x1B[A");
    EXPECT_EQ(upstream.drain(), "a");
    EXPECT_EQ(session.beeps, 2);
}

}  // namespace
}  // namespace kov::gc
