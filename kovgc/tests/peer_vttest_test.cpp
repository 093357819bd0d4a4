// vttest through Debian's telnetd, driven as a person would: a menu number
// and CR, then CR for each "Push <RETURN>" screen. The screens the session
// core shows are compared with the captures kept in fixtures/vttest/, which
// record what this terminal's rules make of vttest (no automatic wrap,
// control characters inside sequences kept in the sequence, SO and SI
// ignored, and so on). With KOV_UPDATE_FIXTURES=1 the captures are written
// instead; a missing fixture is written and the test fails so that it gets
// looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "peer_fixture.h"
#include "peer_screen_capture.h"

namespace kov::testing {
namespace {

using namespace std::chrono_literals;

// vttest draws a screen in one go and then waits for a key; this long
// without a change means the screen is complete.
constexpr auto kScreenQuiet = 300ms;

// How long a screen that differs from its fixture is given to change.
constexpr auto kMismatchGrace = 5s;

const std::filesystem::path kFixtures = KOVGC_VTTEST_FIXTURES;

constexpr const char* kMainMenu = "Enter choice number (0 - 12):";
constexpr const char* kPushReturn = "Push <RETURN>";

// The screens of a menu item, in the order vttest shows them, by their
// fixtures (a repeated pass that looks the same shares one).
//
// 1. Test of cursor movements: two passes (80 and 132 columns, both 80
// here) of the first screens. vttest clears the screen for the autowrap
// screen by switching the column mode, which this terminal swallows, so
// each autowrap pass is drawn over what was there before.
constexpr const char* kCursorMovements[] = {
    "cursor-box",             // border of * and +, frame of E around the text
    "cursor-box",             // second pass: cleared first, the same screen
    "autowrap",               // letters down the left and right margins
    "autowrap-second-pass",   // drawn over the first pass
    "controls-in-sequences",  // BS, CR and VT inside sequences
    "leading-zeros",          // parameters written with leading zeros
};

// 3. Test of character sets.
constexpr const char* kCharacterSets[] = {
    "character-sets",  // ASCII, UK, DEC graphics and the ROM sets, as G0 and G1
};

class VttestPeerTest : public TelnetPeerFixture {
protected:
    VttestPeerTest() : TelnetPeerFixture("kovgc-peer-vttest") {}

    void SetUp() override { connectThrough("vttest-login.sh"); }

    // Types `keys` and waits for the next screen vttest draws to be complete.
    ::testing::AssertionResult answer(std::string_view keys, std::string_view marker) {
        const int before = session.repaints();
        session.type(keys);
        if (!session.runUntil([&] { return session.repaints() > before && session.shows(marker); }, kPeerLimit))
            return ::testing::AssertionFailure() << "no screen with \"" << marker << "\" after \"" << keys << "\"\n"
                                                 << session.screenText();
        if (!session.runUntilSettled(kScreenQuiet, kPeerLimit))
            return ::testing::AssertionFailure() << "the screen did not settle\n" << session.screenText();
        return ::testing::AssertionSuccess();
    }

    // The screen matches its fixture. A late part of the screen may still
    // be on its way on a busy machine, so a mismatch is given time to clear.
    void expectFixture(const std::string& name) {
        const std::filesystem::path path = kFixtures / (name + ".txt");
        const char* update = std::getenv("KOV_UPDATE_FIXTURES");
        const std::optional<std::string> expected = readTextFile(path);
        if ((update != nullptr && std::string(update) == "1") || !expected) {
            ASSERT_TRUE(writeFixture(path, captureScreen(session.model()))) << path;
            if (!expected) ADD_FAILURE() << "new fixture written, look at it: " << path;
            return;
        }
        session.runUntil([&] { return captureScreen(session.model()) == *expected; }, kMismatchGrace);
        EXPECT_EQ(captureScreen(session.model()), *expected) << "fixture " << path;
    }

    void walkScreens(std::string_view menuChoice, std::span<const char* const> fixtures) {
        std::string keys = std::string(menuChoice) + "\r";
        for (const char* fixture : fixtures) {
            ASSERT_TRUE(answer(keys, kPushReturn));
            expectFixture(fixture);
            keys = "\r";
        }
        ASSERT_TRUE(answer(keys, kMainMenu));
    }
};

TEST_F(VttestPeerTest, CursorMovementAndCharacterSetScreensMatchTheirCaptures) {
    // vttest asks for the device attributes before its menu; the answer lets it go on.
    ASSERT_TRUE(session.runUntil([&] { return session.shows(kMainMenu); }, kPeerLimit)) << session.screenText();
    ASSERT_TRUE(session.runUntilSettled(kScreenQuiet, kPeerLimit));
    ASSERT_NO_FATAL_FAILURE(walkScreens("1", kCursorMovements));
    ASSERT_NO_FATAL_FAILURE(walkScreens("3", kCharacterSets));

    // 0 leaves vttest; the login program ends and with it the session.
    session.type("0\r");
    ASSERT_TRUE(session.runUntil([&] { return session.hostDisconnected(); }, kPeerLimit)) << session.screenText();
    EXPECT_TRUE(session.window().saw("note The server has disconnected"));
    // vttest logged the exchange: the device attributes it got are a VT100's.
    const std::optional<std::string> log = readTextFile(folder.path() / "vttest.log");
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("Reply: <27> [ ? 1 ; 2 c"), std::string::npos) << *log;
}

}  // namespace
}  // namespace kov::testing
