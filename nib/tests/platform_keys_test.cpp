// Real Qt key events on the editor's window reach the editing thread as the
// keystrokes their PC keys make, keypad keys with and without Num Lock.
#include <QTest>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "nib/commands/key_event.h"
#include "nib/commands/keyboard_input.h"
#include "nib/platform/key_feed.h"
#include "nib/platform/nib_window.h"

namespace nib {
namespace {

// One window key event and the keystroke it must become; what labels the case in failure output.
struct KeyCase {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    KeyEvent expected;
};

TEST(PlatformKeys, WindowKeyEventsReachTheEditingThreadAsKeystrokes) {
    // With the keypad modifier, keypad 7 gives the same keystroke whether Qt reports a digit or
    // Home, so Num Lock does not change it. Grey Home without the modifier gives a different
    // keystroke. F1 and Num Lock both give the same keystroke.
    const KeyCase cases[] = {
        {"keypad 7 with Num Lock", Qt::Key_7, Qt::KeypadModifier, namedKey(0x193)},
        {"keypad 7 without Num Lock", Qt::Key_Home, Qt::KeypadModifier, namedKey(0x193)},
        {"keypad 0 without Num Lock", Qt::Key_Insert, Qt::KeypadModifier, namedKey(0x18C)},
        {"keypad . with Num Lock", Qt::Key_Period, Qt::KeypadModifier, namedKey(0x18B)},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, namedKey(0x18A)},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, namedKey(0x184)},
        {"keypad *", Qt::Key_Asterisk, Qt::KeypadModifier, namedKey(0x187)},
        {"grey Home", Qt::Key_Home, Qt::NoModifier, namedKey(0x1B5)},
        {"grey up", Qt::Key_Up, Qt::NoModifier, namedKey(0x180)},
        {"F1 is PF1", Qt::Key_F1, Qt::NoModifier, namedKey(0x185)},
        {"Num Lock is PF1", Qt::Key_NumLock, Qt::NoModifier, namedKey(0x185)},
        {"a letter", Qt::Key_A, Qt::NoModifier, typedKey('a')},
        {"Shift and a letter", Qt::Key_A, Qt::ShiftModifier, typedKey('A')},
        {"Control+S", Qt::Key_S, Qt::ControlModifier, typedKey(0x00)},
        {"Control+Q", Qt::Key_Q, Qt::ControlModifier, typedKey(0x01)},
        {"Return", Qt::Key_Return, Qt::NoModifier, typedKey(0x0D)},
    };
    // The window feeds the ring through the feed, and a separate thread reads it back through
    // KeyboardInput. KeyboardInput takes the Caps Lock state from the feed.
    KeystrokeRing ring;
    KeyFeed feed(ring);
    NibWindow window(feed);
    window.show();

    KeyboardInput input(ring, [&feed] { return feed.capsLockOn(); });
    std::vector<KeyEvent> read;
    // The loop ends when readKey returns nothing, which close() below brings about once the queued
    // codes are read.
    std::thread editing([&] {
        while (std::optional<KeyEvent> key = input.readKey()) read.push_back(*key);
    });
    std::vector<KeyEvent> expected;
    for (const KeyCase& c : cases) {
        // keyClick sends a press and a release, so each case puts both into the ring. Each case
        // must still come out as exactly one keystroke to keep read aligned with cases.
        QTest::keyClick(window.cells(), c.key, c.modifiers);
        expected.push_back(c.expected);
    }
    // Closing lets the editing thread read what is queued, then stop.
    ring.close();
    // read is touched by the test only after join, so the two threads never use it at once.
    editing.join();
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read[i], expected[i]) << cases[i].what;
    }
}

TEST(PlatformKeys, AFullRingDropsPressesWithoutLosingReleases) {
    KeystrokeRing ring;
    KeyFeed feed(ring);
    NibWindow window(feed);
    QTest::keyPress(window.cells(), Qt::Key_Shift);
    // Shift goes down first, then 200 clicks with no reader fill the ring until presses are
    // refused.
    for (int i = 0; i < 200; ++i) QTest::keyClick(window.cells(), Qt::Key_B);
    QTest::keyRelease(window.cells(), Qt::Key_Shift);
    // Nobody reads: presses stopped at the ring's reserve, the Shift
    // release still went in.
    std::vector<std::uint8_t> codes;
    while (std::optional<std::uint8_t> code = ring.pop()) codes.push_back(*code);
    ASSERT_FALSE(codes.empty());
    // The first popped code came from the Shift press and the last from its release, which was
    // still accepted after presses stopped. The total stays under the ring's capacity.
    EXPECT_EQ(codes.front(), 0x2A);
    EXPECT_EQ(codes.back(), 0xAA);
    EXPECT_LT(codes.size(), KeystrokeRing::kEntries);
}

TEST(PlatformKeys, CellLayoutFollowsTheDisplay) {
    // With a 15-pixel cell width, the columns work out as (1280 + 6) / 15 - 1 = 85 - 1 = 84.
    const CellLayout usual = layoutForDisplay(1280, 1000, 1280);
    EXPECT_EQ(usual.cellWidth, 15);
    EXPECT_EQ(usual.cellHeight, 32);
    EXPECT_EQ(usual.columns, 84);  // (1280 + 6) / 15 - 1
    // The second call hits the 132-column cap, and its smaller second argument gives a shorter
    // cell height, 28 against 32.
    const CellLayout wide = layoutForDisplay(1280, 700, 2560);
    EXPECT_EQ(wide.columns, 132);  // never wider than 132
    EXPECT_EQ(wide.cellHeight, 28);
}

}  // namespace
}  // namespace nib
