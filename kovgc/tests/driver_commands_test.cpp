/*
 * Drives the driver through a rig of fakes and checks its command gate, start-up and shutdown by
 * the window events, connector calls and settings the fakes record. A menu command runs only after
 * a press on the menu bar arms the gate. One command uses the gate up, an unknown id leaves it
 * armed, and the gate lapses 120 ticks after the latest press. Start-up arms the gate itself, so
 * each CommandTest spends it first.
 */
#include <gtest/gtest.h>

#include <set>

#include "driver_fakes.h"

namespace kov::testing {
namespace {

constexpr int kSites = static_cast<int>(CommandId::Sites);
constexpr int kHelp = static_cast<int>(CommandId::Help);

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.start();
        // Start-up arms the gate for its own "Sites"; use it up.
        rig.driver->command(kSites);
        ASSERT_EQ(rig.window.sitesOpened, 1);
    }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) rig.driver->tick();
    }
    // Help adds a window event whenever it runs, so a longer event list shows the gate let it
    // through.
    bool helpRuns() {
        const std::size_t before = rig.window.events.size();
        rig.driver->command(kHelp);
        return rig.window.events.size() > before;
    }
    DriverRig rig;
};

// Each table id must be new to the set. The menu bar's direct commands plus popup items must equal
// the table's size, and 40004 is an id the table lacks.
TEST(CommandTableTest, IdsAreUniqueAndEveryMenuCommandIsKnown) {
    std::set<int> ids;
    for (const CommandRow& row : kCommands) EXPECT_TRUE(ids.insert(static_cast<int>(row.id)).second);
    std::size_t onMenu = 0;
    for (const MenuBarEntry& entry : kMenuBar) {
        if (entry.command) ++onMenu;
        onMenu += entry.popup.size();
    }
    EXPECT_EQ(onMenu, std::size(kCommands));
    EXPECT_EQ(commandFromId(40004), std::nullopt);
    EXPECT_EQ(commandText(CommandId::ForegroundBold), "Foreground bold");
}

TEST_F(CommandTest, NoCommandWithoutAPressOnTheMenuBar) { EXPECT_FALSE(helpRuns()); }

TEST_F(CommandTest, APressAllowsOneCommand) {
    rig.driver->nonClientPress();
    EXPECT_TRUE(helpRuns());
    EXPECT_FALSE(helpRuns());
}

// The gate is still open 120 ticks after the press, and the 121st tick closes it.
TEST_F(CommandTest, APressLastsOneHundredAndTwentyTicks) {
    rig.driver->nonClientPress();
    ticks(120);
    EXPECT_TRUE(rig.driver->menuArmed());
    ticks(1);
    EXPECT_FALSE(rig.driver->menuArmed());
    EXPECT_FALSE(helpRuns());
}

// The second press comes 100 ticks in, so at tick 200 the gate still holds from it.
TEST_F(CommandTest, ALaterPressStartsTheThreeSecondsAgain) {
    rig.driver->nonClientPress();
    ticks(100);
    rig.driver->nonClientPress();
    ticks(100);
    EXPECT_TRUE(helpRuns());
}

TEST_F(CommandTest, UnknownIdsDoNothingAndKeepTheGate) {
    rig.driver->nonClientPress();
    rig.driver->command(40004);
    EXPECT_TRUE(helpRuns());
}

TEST_F(CommandTest, HelpOpensTheFileInTheInstallDirectory) {
    rig.driver->nonClientPress();
    rig.driver->command(kHelp);
    EXPECT_EQ(rig.window.events.back(), "help /nonexistent-kov-install/Kov-Term");
}

TEST_F(CommandTest, ColourCommandsReachTheDialogAndTheSettings) {
    rig.driver->nonClientPress();
    rig.driver->command(static_cast<int>(CommandId::BackgroundBold));
    EXPECT_EQ(rig.window.coloursDesigned, 1);
    rig.driver->nonClientPress();
    rig.driver->command(static_cast<int>(CommandId::Brighter));
    // Brighter raised the first foreground entry to (10, 10, 10) and saved the tables under
    // colors.
    EXPECT_EQ(rig.driver->model().colourTables().foreground[0], gc::rgb(10, 10, 10));
    EXPECT_TRUE(rig.settings.values.contains("colors"));
}

TEST(StartTest, StartsInOrderAndPostsSites) {
    DriverRig rig;
    rig.start();
    // Start-up sets the title, posts 40003 and starts the tick in that order, then leaves the
    // starting state with an 80 × 25 screen.
    const std::vector<std::string> expected = {"title Kov-Term", "post 40003", "start tick"};
    EXPECT_EQ(rig.window.events, expected);
    EXPECT_FALSE(rig.driver->starting());
    EXPECT_TRUE(rig.driver->menuArmed());
    EXPECT_EQ(rig.driver->model().rows(), 25);
    EXPECT_EQ(rig.driver->model().columns(), 80);
}

TEST(StartTest, AHostOnTheCommandLineConnectsInsteadOfOpeningSites) {
    DriverRig rig;
    // A telnet request given at start skips the post, asks the connector once and puts the sender
    // in telnet mode.
    rig.start(ConnectRequest{"example:2001", "example:2001", true});
    EXPECT_FALSE(rig.window.saw("post 40003"));
    ASSERT_EQ(rig.connector.requests.size(), 1u);
    EXPECT_TRUE(rig.connector.requests[0].telnet);
    EXPECT_TRUE(rig.window.saw("connecting Connecting to example:2001"));
    EXPECT_EQ(rig.driver->dataPath().sender().mode(), SessionMode::Telnet);
}

TEST(StartTest, WindowValueChoosesTheStartingSize) {
    struct Case {
        const char* value;
        gc::WindowSize size;
    };
    // A null value leaves Window unset, which starts at full size.
    for (const Case& c : {Case{"Partial", gc::WindowSize::Partial}, Case{"Full", gc::WindowSize::Full},
                          Case{nullptr, gc::WindowSize::Full}}) {
        DriverRig rig;
        if (c.value) rig.settings.values["Window"] = c.value;
        rig.start();
        EXPECT_EQ(rig.driver->display().windowSize(), c.size) << (c.value ? c.value : "(none)");
    }
}

// Starting partial with no "Position": the window system reports the
// window where it was put, before and after it is shown; only a move of the
// user's, after the window is shown, is stored.
TEST(StartTest, MovesArePositionsOnlyAfterTheWindowIsShown) {
    DriverRig rig;
    rig.settings.values["Window"] = "Partial";
    rig.start();
    const gc::WindowRect placed = gc::partialWindowRect(testEnvironment(), {}, std::nullopt);
    rig.driver->windowMoved(5, 6);
    rig.driver->windowShown();
    rig.driver->windowMoved(placed.x, placed.y);
    EXPECT_EQ(rig.settings.values.count("Position"), 0u);
    rig.driver->windowMoved(12, 34);
    EXPECT_EQ(rig.settings.values["Position"], "12 34");
}

TEST(ShutdownTest, StopsTheTickEndsTheConnectionAndQuitsOnce) {
    DriverRig rig;
    rig.start();
    rig.driver->shutdown();
    // The second shutdown does nothing more: there is one disconnect, and the events end with stop
    // tick then quit 0.
    rig.driver->shutdown();
    EXPECT_EQ(rig.connector.disconnects, 1);
    const std::vector<std::string> tail(rig.window.events.end() - 2, rig.window.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"stop tick", "quit 0"}));
}

}  // namespace
}  // namespace kov::testing
