// What the tests against telnetd share: a folder of their own, the server
// and the session core, connected in Telnet mode with a login program from
// peers/. The tests skip when telnetd is not installed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "peer_session.h"
#include "peer_telnet_server.h"

namespace kov::testing {

// Generous bounds on every wait: the machine may be busy with other builds.
inline constexpr std::chrono::milliseconds kPeerLimit{20'000};

class TelnetPeerFixture : public ::testing::Test {
protected:
    explicit TelnetPeerFixture(const char* folderPrefix) : folder(folderPrefix) {}

    // The session connects and telnetd serves it `loginScript` of peers/.
    // Callers return when this skipped or failed.
    void connectThrough(const char* loginScript, gc::HostProfile profile = gc::HostProfile::Kov32) {
        if (!telnetdInstalled()) GTEST_SKIP() << kTelnetdPath << " is not installed (Debian inetutils-telnetd)";
        ASSERT_FALSE(folder.path().empty());
        ASSERT_NE(server.port(), 0);
        session.start(server.address(), true, profile);
        ASSERT_TRUE(server.serveOne(std::filesystem::path(KOVGC_PEERS_DIR) / loginScript, folder.path(), kPeerLimit));
    }
    bool connectFailed() const { return IsSkipped() || HasFatalFailure(); }

    // Destroyed in reverse: the session disconnects, then the server's
    // processes end, then the folder goes.
    PeerFolder folder;
    TelnetServer server;
    PeerSession session;
};

}  // namespace kov::testing
