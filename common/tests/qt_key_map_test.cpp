// Qt key events named as PC keys and turned into set-1 bytes.
#include <gtest/gtest.h>

#include <QtGui/QInputDevice>
#include <QtGui/QKeyEvent>

#include <string>

#include "common/cell_widget/qt_key_map.h"

namespace kov {
namespace {

// One key event as Qt reports it, the side of the keyboard it came from, and the bytes expected
// for pressing and for releasing it. Empty bytes mean the key gives no scan codes at all.
struct QtCase {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    KeySide side;
    std::string press;
    std::string release;
};

// Copies the bytes of a ScanCodeBytes into a string, so gtest can compare them with the expected
// text and print any difference.
std::string bytesOf(const ScanCodeBytes& codes) {
    return std::string(codes.bytes().begin(), codes.bytes().end());
}

// In these rows the keypad flag, not the Qt key alone, picks the bytes: keypad 8 gives the same
// bytes whether Qt names it a digit or an arrow, while the main 8 and Shift+8 reported as an
// asterisk share other bytes. Enter gives one result with or without the keypad flag, and AltGr
// gives the bytes of the right Alt.
const QtCase kCases[] = {
    {"up_arrow", Qt::Key_Up, Qt::NoModifier, KeySide::Left, "\xE0\x48", "\xE0\xC8"},
    {"keypad_8_as_digit", Qt::Key_8, Qt::KeypadModifier, KeySide::Left, "\x48", "\xC8"},
    {"keypad_8_as_arrow", Qt::Key_Up, Qt::KeypadModifier, KeySide::Left, "\x48", "\xC8"},
    {"digit_8", Qt::Key_8, Qt::NoModifier, KeySide::Left, "\x09", "\x89"},
    {"shifted_8", Qt::Key_Asterisk, Qt::ShiftModifier, KeySide::Left, "\x09", "\x89"},
    {"keypad_star", Qt::Key_Asterisk, Qt::KeypadModifier, KeySide::Left, "\x37", "\xB7"},
    {"return", Qt::Key_Return, Qt::NoModifier, KeySide::Left, "\x1C", "\x9C"},
    {"keypad_enter", Qt::Key_Enter, Qt::KeypadModifier, KeySide::Left, "\xE0\x1C", "\xE0\x9C"},
    {"enter_without_keypad_flag", Qt::Key_Enter, Qt::NoModifier, KeySide::Left, "\xE0\x1C", "\xE0\x9C"},
    {"f1", Qt::Key_F1, Qt::NoModifier, KeySide::Left, "\x3B", "\xBB"},
    {"letter_with_ctrl", Qt::Key_A, Qt::ControlModifier, KeySide::Left, "\x1E", "\x9E"},
    {"shift_tab", Qt::Key_Backtab, Qt::ShiftModifier, KeySide::Left, "\x0F", "\x8F"},
    {"left_control", Qt::Key_Control, Qt::ControlModifier, KeySide::Left, "\x1D", "\x9D"},
    {"right_control", Qt::Key_Control, Qt::ControlModifier, KeySide::Right, "\xE0\x1D", "\xE0\x9D"},
    {"right_alt", Qt::Key_Alt, Qt::AltModifier, KeySide::Right, "\xE0\x38", "\xE0\xB8"},
    {"alt_gr", Qt::Key_AltGr, Qt::NoModifier, KeySide::Left, "\xE0\x38", "\xE0\xB8"},
    {"right_shift", Qt::Key_Shift, Qt::ShiftModifier, KeySide::Right, "\x36", "\xB6"},
    {"unknown_key", Qt::Key_MediaPlay, Qt::NoModifier, KeySide::Left, "", ""},
};

class QtKeys : public ::testing::TestWithParam<QtCase> {};

TEST_P(QtKeys, GiveTheScanCodesOfThePcKey) {
    // Each row is checked twice, once as a press and once as a release of the same key.
    const QtCase& c = GetParam();
    EXPECT_EQ(bytesOf(scanCodesFromQt(c.qtKey, c.modifiers, KeyAction::Press, c.side)), c.press);
    EXPECT_EQ(bytesOf(scanCodesFromQt(c.qtKey, c.modifiers, KeyAction::Release, c.side)), c.release);
}

// Each row's name becomes its test's name, so a failure points at the row; gtest lets such names
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, QtKeys, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QtKeySide, RightHandKeysymsOnly) {
    // The side comes from the keysym alone; a left-hand keysym and 0 both give Left.
    EXPECT_EQ(keySideFromKeysym(0xFFE4), KeySide::Right);  // Control_R
    EXPECT_EQ(keySideFromKeysym(0xFFE3), KeySide::Left);   // Control_L
    EXPECT_EQ(keySideFromKeysym(0), KeySide::Left);
}

TEST(QtKeyEvents, AutoRepeatReleasesGiveNothing) {
    // A device of the test's own: the default one is a process-wide object
    // that only an application would clean up.
    const QInputDevice keyboard("test keyboard", 1, QInputDevice::DeviceType::Keyboard);
    // The keysym goes into the native virtual key slot of QKeyEvent; the expected RightCtrl below
    // shows it is read to tell right keys from left.
    auto event = [&](QEvent::Type type, int qtKey, quint32 keysym, bool autoRepeat) {
        return QKeyEvent(type, qtKey, Qt::NoModifier, 0, keysym, 0, QString(), autoRepeat, 1, &keyboard);
    };
    // A press marked as auto-repeat still gives a press.
    EXPECT_EQ(pcKeyStrokeFromEvent(event(QEvent::KeyPress, Qt::Key_Control, 0xFFE4, true)),
              (PcKeyStroke{PcKey::RightCtrl, KeyAction::Press}));
    // A release marked as auto-repeat gives nothing; only the release without the mark, on the
    // next check, gives a Release.
    EXPECT_EQ(pcKeyStrokeFromEvent(event(QEvent::KeyRelease, Qt::Key_X, 0x78, true)), std::nullopt);
    EXPECT_EQ(pcKeyStrokeFromEvent(event(QEvent::KeyRelease, Qt::Key_X, 0x78, false)),
              (PcKeyStroke{PcKey::X, KeyAction::Release}));
    // A ShortcutOverride event gives nothing, even for a key that maps.
    EXPECT_EQ(pcKeyStrokeFromEvent(event(QEvent::ShortcutOverride, Qt::Key_X, 0x78, false)), std::nullopt);
}

}  // namespace
}  // namespace kov
