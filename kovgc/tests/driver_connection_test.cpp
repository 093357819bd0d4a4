/*
 * Checks how the driver connects. A site from the fake dialog, or a reconnect, starts a request in
 * the site's mode. The connect result sets the connected state, the title and which menu bar items
 * are enabled. A cancel, failure or server disconnect returns to the unconnected menus. Two tests
 * use a UTF-8 host profile and feed host bytes through the rig to check the window title and mouse
 * reports.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "driver_fakes.h"
#include "kovgc/session/link_status.h"

namespace kov::testing {
namespace {

constexpr int kSites = static_cast<int>(CommandId::Sites);

constexpr int kReconnect = static_cast<int>(CommandId::Reconnect);

// Menu bar positions: 0 Sites, 1 Upload, 2 Download, 3 Folder, 4 Color, 8 Reconnect.
std::map<int, bool> menus(bool sites, bool transfers, bool reconnect = false) {
    return {{0, sites}, {1, transfers}, {2, transfers}, {3, true}, {4, true}, {8, reconnect}};
}

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake Sites dialog returns this telnet site whenever it opens.
        rig.window.siteToChoose = SiteRecord{"Lab", "10.0.0.7:2001", "", "", SiteType::Telnet};
        rig.start();
    }
    void chooseSite() {
        rig.driver->nonClientPress();
        rig.driver->command(kSites);
    }
    DriverRig rig;
};

TEST_F(ConnectionTest, NotConnectedGreysTheTransfers) { EXPECT_EQ(rig.window.menuEnabled, menus(true, false)); }

TEST_F(ConnectionTest, AChosenSiteConnectsInItsMode) {
    chooseSite();
    ASSERT_EQ(rig.connector.requests.size(), 1u);
    EXPECT_EQ(rig.connector.requests[0].name, "Lab");
    EXPECT_EQ(rig.connector.requests[0].address, "10.0.0.7:2001");
    EXPECT_TRUE(rig.connector.requests[0].telnet);
    EXPECT_EQ(rig.window.events.back(), "connecting Connecting to Lab");
    EXPECT_EQ(rig.driver->dataPath().sender().mode(), SessionMode::Telnet);
}

TEST_F(ConnectionTest, ConnectedGreysSitesAndEnablesTheTransfers) {
    chooseSite();
    rig.driver->connectEnded({kSuccess, 0});
    EXPECT_TRUE(rig.driver->connected());
    EXPECT_EQ(rig.window.menuEnabled, menus(false, true));
    EXPECT_EQ(rig.window.events.back(), "title Kov-Term");
}

TEST_F(ConnectionTest, DisconnectGivesTheNoteAndSitesAgain) {
    chooseSite();
    rig.driver->connectEnded({kSuccess, 0});
    // After a disconnect, Sites and Reconnect are enabled, and choosing a site makes a second
    // request.
    rig.driver->serverDisconnected();
    EXPECT_FALSE(rig.driver->connected());
    EXPECT_EQ(rig.window.events.back(), "note The server has disconnected");
    EXPECT_EQ(rig.window.menuEnabled, menus(true, false, true));
    chooseSite();
    EXPECT_EQ(rig.connector.requests.size(), 2u);
}

TEST(HostTitle, AUtf8HostNamesTheWindowUntilTheSessionEnds) {
    DriverRig rig;
    ConnectRequest request{"host", "127.0.0.1:1", true, gc::HostProfile::Utf8};
    rig.start(request);
    rig.driver->connectEnded({kSuccess, 0});
    // The host sends an xterm title sequence, OSC 0 ended by BEL, and after a tick its text
    // becomes the title. The disconnect restores the program's title among the last two events.
    rig.hostSends("\x1b]0;user@host: ~\x07$ ");
    rig.driver->tick();
    EXPECT_EQ(rig.window.events.back(), "title user@host: ~");
    rig.driver->serverDisconnected();
    const auto& events = rig.window.events;
    EXPECT_NE(std::find(events.end() - 2, events.end(), "title Kov-Term"), events.end());
}

TEST(HostMouse, AUtf8HostThatAskedHearsTheMouse) {
    DriverRig rig;
    rig.start(ConnectRequest{"host", "127.0.0.1:1", true, gc::HostProfile::Utf8});
    rig.driver->connectEnded({kSuccess, 0});
    gc::MouseEvent press;
    press.button = 0;
    press.row = 2;
    press.column = 4;
    EXPECT_FALSE(rig.driver->hostHearsMouse());
    rig.driver->mouse(press);
    rig.driver->tick();
    EXPECT_EQ(rig.connector.sent, "");

    // Mode 1000 turns on button reports and 1006 selects the SGR form, which counts from 1: column
    // 4, row 2 is sent as 5;3.
    rig.hostSends("\x1b[?1000h\x1b[?1006h");
    rig.driver->tick();
    EXPECT_TRUE(rig.driver->hostHearsMouse());
    rig.driver->mouse(press);
    rig.driver->tick();
    EXPECT_EQ(rig.connector.sent, "\x1b[<0;5;3M");

    // In the byte form the last column it can name is 255, doubled on the way.
    rig.hostSends("\x1b[?1006l");
    // With 1006 off, the byte form sends the button + 32, then the column + 33 and the row + 33,
    // so column 222 becomes byte 255. In a telnet session a 255 byte is sent twice. substr(9)
    // skips the earlier 9-byte report.
    rig.driver->tick();
    press.row = 0;
    press.column = 222;
    rig.driver->mouse(press);
    rig.driver->tick();
    EXPECT_EQ(rig.connector.sent.substr(9), "\x1b[M \xff\xff!");
}

TEST_F(ConnectionTest, SitesWhileConnectedDoesNothing) {
    chooseSite();
    rig.driver->connectEnded({kSuccess, 0});
    chooseSite();
    EXPECT_EQ(rig.window.sitesOpened, 1);
}

TEST_F(ConnectionTest, AFailedConnectIsReportedAndLeavesSitesAvailable) {
    chooseSite();
    // A refused connect leaves the same menus as a disconnect, and rfind at 0 checks only the
    // message's prefix.
    rig.driver->connectEnded({link::kHostUnreachable, ECONNREFUSED});
    EXPECT_FALSE(rig.driver->connected());
    EXPECT_EQ(rig.window.menuEnabled, menus(true, false, true));
    const std::string& last = rig.window.events.back();
    EXPECT_EQ(last.rfind("error Unable to connect to Lab\nDevice is off line", 0), 0u) << last;
}

TEST_F(ConnectionTest, NoSocketGivesItsNote) {
    chooseSite();
    rig.driver->connectEnded({link::kNoSocket, EMFILE});
    EXPECT_EQ(rig.window.events.back(), "note We cannot allocate a socket\n");
}

TEST_F(ConnectionTest, CancelEndsTheAttemptAndItsLateResult) {
    chooseSite();
    // The success that arrives after the cancel is ignored.
    rig.driver->cancelConnect();
    EXPECT_EQ(rig.connector.disconnects, 1);
    const std::vector<std::string> tail(rig.window.events.end() - 2, rig.window.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"close connecting", "title Kov-Term"}));
    rig.driver->connectEnded({kSuccess, 0});
    EXPECT_FALSE(rig.driver->connected());
    EXPECT_EQ(rig.window.menuEnabled, menus(true, false, true));
}

TEST_F(ConnectionTest, ReconnectGoesToTheLastSiteWhenNotConnected) {
    auto reconnect = [&] {
        rig.driver->nonClientPress();
        rig.driver->command(kReconnect);
    };
    // Reconnect needs a site tried before, and does nothing while connected or while an attempt is
    // under way.
    reconnect();  // no site yet
    EXPECT_TRUE(rig.connector.requests.empty());
    chooseSite();
    rig.driver->connectEnded({kSuccess, 0});
    reconnect();  // connected
    EXPECT_EQ(rig.connector.requests.size(), 1u);
    rig.driver->serverDisconnected();
    reconnect();
    ASSERT_EQ(rig.connector.requests.size(), 2u);
    EXPECT_EQ(rig.connector.requests[1].name, "Lab");
    EXPECT_EQ(rig.connector.requests[1].address, "10.0.0.7:2001");
    EXPECT_TRUE(rig.connector.requests[1].telnet);
    reconnect();  // the attempt is under way
    EXPECT_EQ(rig.connector.requests.size(), 2u);
}

TEST_F(ConnectionTest, CancelInSitesConnectsNothing) {
    // With no site returned, the dialog acts as cancelled.
    rig.window.siteToChoose.reset();
    chooseSite();
    EXPECT_TRUE(rig.connector.requests.empty());
}

}  // namespace
}  // namespace kov::testing
