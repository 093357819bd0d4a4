/*
 * Tests the keyboard path from raw scan-code bytes to editor keys. ScanCodeTranslator takes one
 * byte per feed call and returns at most one KeyEvent, keeping modifier and prefix state between
 * calls. KeystrokeRing queues bytes and menu commands between a window thread and the editing
 * thread. KeyboardInput reads that ring and hands keys out in order. Its onMenuArguments callback
 * passes each menu command's count and text, and its onKeystroke callback journals every key it
 * returns.
 */
#include "nib/commands/keyboard_input.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace nib {
namespace {

// Bytes are fed one at a time. Bytes that yield no key, such as releases, modifier presses and the
// extended prefix, add nothing to the expected list.
struct ScanCase {
    const char* what;
    std::vector<std::uint8_t> codes;
    std::vector<KeyEvent> keys;
};

TEST(ScanCodes, KeysInEachShiftState) {
    const ScanCase cases[] = {
        {"F1 is PF1", {0x3B, 0xBB}, {namedKey(0x185)}},
        {"Num Lock is PF1 too", {0x45, 0xC5}, {namedKey(0x185)}},
        {"keypad * and F3 are PF3", {0x37, 0x3D}, {namedKey(0x187), namedKey(0x187)}},
        {"Shift+F1 gives code 0", {0x2A, 0x3B, 0xBB, 0xAA}, {namedKey(0x100)}},
        {"Control+S and Control+Q", {0x1D, 0x1F, 0x10, 0x9D}, {typedKey(0x00), typedKey(0x01)}},
        {"Control+letter", {0x1D, 0x1E, 0x2C, 0x9D}, {typedKey(0x01), typedKey(0x1A)}},
        {"Control+digits", {0x1D, 0x02, 0x07, 0x08, 0x9D}, {typedKey(0), typedKey(0x1E), typedKey('&')}},
        {"shifted row", {0x36, 0x02, 0x0C, 0x28, 0xB6, 0x28}, {typedKey('!'), typedKey('_'), typedKey('"'), typedKey('\'')}},
        {"Shift is released", {0x2A, 0x1E, 0xAA, 0x1E}, {typedKey('A'), typedKey('a')}},
        {"Control beats Shift", {0x2A, 0x1D, 0x1C, 0x9D, 0xAA}, {typedKey(0x74)}},
        {"Tab, Backspace, Escape", {0x0F, 0x0E, 0x01}, {typedKey(0x09), typedKey(0x7F), typedKey(0x1B)}},
        {"grey arrows need the prefix", {0xE0, 0x48, 0xE0, 0xC8, 0x48}, {namedKey(0x180), namedKey(0x194)}},
        {"grey editing keys", {0xE0, 0x52, 0xE0, 0x53, 0xE0, 0x47, 0xE0, 0x4F, 0xE0, 0x49, 0xE0, 0x51},
         {namedKey(0x197), namedKey(0x198), namedKey(0x1B5), namedKey(0x1B6), namedKey(0x19A), namedKey(0x19B)}},
        {"keypad / and Enter", {0xE0, 0x35, 0xE0, 0x1C, 0x1C}, {namedKey(0x1B3), namedKey(0x184), typedKey(0x0D)}},
        {"keypad digits", {0x52, 0x4F, 0x4C, 0x49, 0x53, 0x4A, 0x4E},
         {namedKey(0x18C), namedKey(0x18D), namedKey(0x191), namedKey(0x195), namedKey(0x18B), namedKey(0x18A), namedKey(0x1B2)}},
        {"function keys", {0x3F, 0x44, 0x57, 0x58}, {namedKey(0x19C), namedKey(0x1A1), namedKey(0x1A2), namedKey(0x1A3)}},
        {"other extended codes are ignored", {0xE0, 0x1D, 0x1E, 0xE0, 0x38}, {typedKey('a')}},
        {"Alt and unknown codes are ignored", {0x38, 0x5B, 0xFF, 0x00, 0x1E}, {typedKey('a')}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh translator for each case, so Shift or Control held at the end of one case cannot
        // carry into the next.
        ScanCodeTranslator translator;
        std::vector<KeyEvent> keys;
        for (std::uint8_t code : c.codes) {
            // feed returns nullopt for every byte that completes no key. Only real keys are
            // collected, in the order they arrive.
            if (std::optional<KeyEvent> key = translator.feed(code)) keys.push_back(*key);
        }
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(ScanCodes, NumLockKeptIsNoSecondPf1) {
    ScanCodeTranslator translator;
    // In the table, 0x45 alone yields the same key as F1. Once Num Lock is kept, that byte yields
    // nothing, while F1 still does.
    translator.setNumLockKept(true);
    EXPECT_EQ(translator.feed(0x45), std::nullopt);
    EXPECT_EQ(translator.feed(0x3B), namedKey(0x185));
}

TEST(ScanCodes, CapsLockIsReadWhenReleasedAndRaisesLettersOnly) {
    bool capsOn = false;
    // The constructor takes a callable that reports Caps Lock. Setting capsOn before any Caps Lock
    // key shows the state is polled only when the Caps Lock release (0xBA) arrives. After that,
    // letters are raised, while digits and function keys are left as they were.
    ScanCodeTranslator translator([&] { return capsOn; });
    capsOn = true;
    EXPECT_EQ(translator.feed(0x1E), typedKey('a'));  // not read yet
    EXPECT_EQ(translator.feed(0x3A), std::nullopt);
    EXPECT_EQ(translator.feed(0xBA), std::nullopt);
    EXPECT_EQ(translator.feed(0x1E), typedKey('A'));
    EXPECT_EQ(translator.feed(0x02), typedKey('1'));
    EXPECT_EQ(translator.feed(0x3B), namedKey(0x185));
}

// The ring never fills its last slot. Presses may take kEntries - 1 - kReservedForReleases
// entries, and the reserved ones accept only releases, so key-up bytes still fit when presses no
// longer do.
TEST(KeystrokeRing, AFullRingDropsPressesButKeepsReleases) {
    KeystrokeRing ring;
    const std::uint8_t press[] = {0x1E};
    const std::uint8_t release[] = {0x9E};
    const std::uint8_t extendedPress[] = {0xE0, 0x48};
    int accepted = 0;
    while (ring.pushPress(press)) ++accepted;
    EXPECT_EQ(accepted, int(KeystrokeRing::kEntries - 1 - KeystrokeRing::kReservedForReleases));
    // A two-byte extended press is refused whole once press room is used up.
    EXPECT_FALSE(ring.pushPress(extendedPress));
    for (std::size_t i = 0; i < KeystrokeRing::kReservedForReleases; ++i) {
        EXPECT_TRUE(ring.pushRelease(release));
    }
    // The reserved slots are now all taken, so the ring holds kEntries - 1 bytes and refuses even
    // a release.
    EXPECT_FALSE(ring.pushRelease(release));  // really full now
    // Nothing queued was overwritten.
    for (int i = 0; i < accepted; ++i) EXPECT_EQ(ring.pop(), 0x1E);
    for (std::size_t i = 0; i < KeystrokeRing::kReservedForReleases; ++i) EXPECT_EQ(ring.pop(), 0x9E);
    EXPECT_EQ(ring.pop(), std::nullopt);
    // Draining the ring gives press room back.
    EXPECT_TRUE(ring.pushPress(extendedPress));
}

// Both menu commands are posted before the key bytes, yet readKey returns the typed 'a' first.
// Queued keys come before queued menu commands. Each command's count (nullopt or 3) and text reach
// the arguments callback intact, and its function key goes into the journal like any other key.
TEST(KeyboardInput, KeysComeBeforeMenuCommandsWhichKeepTheirCountAndText) {
    KeystrokeRing ring;
    KeyboardInput input(ring);
    std::vector<MenuCommand> arguments;
    std::vector<KeyEvent> journal;
    input.onMenuArguments([&](const MenuCommand& command) { arguments.push_back(command); });
    input.onKeystroke([&](KeyEvent key) { journal.push_back(key); });
    ASSERT_TRUE(ring.postMenuCommand({0xE8, std::nullopt, "DATE"}));
    ASSERT_TRUE(ring.postMenuCommand({0x4F, 3, ""}));
    const std::uint8_t keys[] = {0x1E, 0x9E};
    ring.pushPress(keys);
    EXPECT_EQ(input.readKey(), typedKey('a'));
    EXPECT_EQ(input.readKey(), functionKey(0xE8));
    EXPECT_EQ(input.readKey(), functionKey(0x4F));
    EXPECT_EQ(arguments, (std::vector<MenuCommand>{{0xE8, std::nullopt, "DATE"}, {0x4F, 3, ""}}));
    EXPECT_EQ(journal, (std::vector<KeyEvent>{typedKey('a'), functionKey(0xE8), functionKey(0x4F)}));
}

// readKey blocks the editing thread until the window thread queues something. After close, readKey
// returns nullopt and the loop ends.
TEST(KeyboardInput, TheEditingThreadWaitsForTheWindowThread) {
    KeystrokeRing ring;
    KeyboardInput input(ring);
    std::vector<KeyEvent> read;
    std::atomic<int> count{0};
    std::thread editing([&] {
        while (std::optional<KeyEvent> key = input.readKey()) {
            read.push_back(*key);
            ++count;
        }
    });
    // Shift (0x2A) held while 0x1E is pressed gives 'A'. The releases that follow add no key.
    const std::uint8_t shiftA[] = {0x2A, 0x1E};
    const std::uint8_t releases[] = {0x9E, 0xAA};
    const std::uint8_t up[] = {0xE0, 0x48};
    ring.pushPress(shiftA);
    ring.pushRelease(releases);
    ring.pushPress(up);
    ring.postMenuCommand({0x24, std::nullopt, ""});
    while (count.load() < 3) std::this_thread::yield();
    ring.close();
    editing.join();
    EXPECT_EQ(read, (std::vector<KeyEvent>{typedKey('A'), namedKey(0x180), functionKey(0x24)}));
}

}  // namespace
}  // namespace nib
