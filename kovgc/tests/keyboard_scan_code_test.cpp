// Kov-Term mode: the keyboard sends the PC's own scan codes, press and
// release, with 0xE0 before the extended keys.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "kovgc/emulation/keyboard/keyboard.h"
#include "kovgc/tests/keyboard_test_fakes.h"

namespace kov::gc {
namespace {

using test::FakeRing;
using test::RecordingSession;

// Checks the shared scan code table: no two entries have the same pair of extended flag and make
// code, and every make code lies in 1 to 0x7F. Because the break code is the make code with bit 7
// set, a make code in that range cannot be mistaken for another key's break code.
TEST(PcScanCodes, EveryKeyHasItsOwnCode) {
    std::set<std::pair<bool, int>> seen;
    for (const PcScanCode& code : kPcScanCodes) {
        EXPECT_TRUE(seen.insert({code.extended, code.make}).second) << int(code.make);
        EXPECT_GT(code.make, 0);
        EXPECT_LT(code.make, 0x80);
    }
}

struct ScanCodeFixture : ::testing::Test {
    RecordingSession session;
    FakeRing keyboardRing;
    FakeRing upstream;
    // The fake rings start with a capacity of 2048, so the fixture's tests never fill them.
    Keyboard keyboard{keyboardRing, upstream, session};

    // The mode is switched in the constructor, so every fixture test starts in Kov-Term mode
    // before its first key event.
    ScanCodeFixture() { keyboard.setScanCodeMode(true); }
    // Both events must be accepted. The result is everything the two events put on the keyboard
    // ring, and the ring is left empty for the next call.
    std::string pressAndRelease(PcKey key) {
        EXPECT_TRUE(keyboard.keyEvent(KeyAction::Press, key));
        EXPECT_TRUE(keyboard.keyEvent(KeyAction::Release, key));
        return keyboardRing.drain();
    }
};

// Each break code is the make code plus 0x80, for example 0x1E for A gives 0x9E. Extended keys
// repeat the 0xE0 prefix before the break code too. In this mode nothing may reach the upstream
// ring.
TEST_F(ScanCodeFixture, KeysSendMakeAndBreakCodes) {
    EXPECT_EQ(pressAndRelease(PcKey::Up), "\xE0\x48\xE0\xC8");
    EXPECT_EQ(pressAndRelease(PcKey::Keypad8), "\x48\xC8");
    EXPECT_EQ(pressAndRelease(PcKey::A), "\x1E\x9E");
    EXPECT_EQ(pressAndRelease(PcKey::RightCtrl), "\xE0\x1D\xE0\x9D");
    EXPECT_EQ(pressAndRelease(PcKey::LeftAlt), "\x38\xB8");
    EXPECT_EQ(upstream.size(), 0u);
}

// The raw-code overload is given the extended flag, yet 0x45 goes out as a single byte with no
// 0xE0 in front.
TEST_F(ScanCodeFixture, NumLockIsNeverExtended) {
    EXPECT_TRUE(keyboard.keyEvent(KeyAction::Press, 0x45, true));
    EXPECT_EQ(keyboardRing.drain(), "\x45");
}

// The session reports Caps Lock on, so the release returns false and puts no byte on the ring. The
// translator's own Caps Lock state still follows the session.
TEST_F(ScanCodeFixture, CapsLockReleaseIsNotSentNorConsumed) {
    session.capsLock = true;
    EXPECT_TRUE(keyboard.keyEvent(KeyAction::Press, PcKey::CapsLock));
    EXPECT_FALSE(keyboard.keyEvent(KeyAction::Release, PcKey::CapsLock));
    EXPECT_EQ(keyboardRing.drain(), "\x3A");
    EXPECT_TRUE(keyboard.translator().capsLock());
}

// A zero make code, and a code with bit 7 set, are both refused, and neither leaves any byte on
// the ring.
TEST_F(ScanCodeFixture, ImpossibleMakeCodesAreRefused) {
    EXPECT_FALSE(keyboard.keyEvent(KeyAction::Press, 0x00, false));
    EXPECT_FALSE(keyboard.keyEvent(KeyAction::Press, 0xC8, true));
    EXPECT_EQ(keyboardRing.size(), 0u);
}

// With room for 3 bytes, the release's two bytes would overflow after the press's two, so the
// release is dropped whole with one beep. The one-byte A still fits.
TEST(ScanCodeMode, FullRingDropsTheWholeKeyWithABeep) {
    RecordingSession session;
    FakeRing keyboardRing(3);
    FakeRing upstream;
    Keyboard keyboard(keyboardRing, upstream, session);
    keyboard.setScanCodeMode(true);
    keyboard.keyEvent(KeyAction::Press, PcKey::Up);     // 2 bytes: fits
    keyboard.keyEvent(KeyAction::Release, PcKey::Up);   // 2 more: dropped whole
    keyboard.keyEvent(KeyAction::Press, PcKey::A);      // 1: fits
    EXPECT_EQ(keyboardRing.drain(), "\xE0\x48\x1E");
    EXPECT_EQ(session.beeps, 1);
}

}  // namespace
}  // namespace kov::gc
