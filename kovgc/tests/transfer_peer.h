// Transfers through the whole client and the scripted host over 127.0.0.1:
// a scratch folder (the current directory, its "downloads" the download
// folder), the host with its transfer side, and the session core.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kovgc/session/app_settings.h"
#include "kovgc/tests/transfer_temp.h"
#include "kovgc/transfer/transfer_engine.h"
#include "peer_session.h"
#include "tools/kovhost/host_transfer.h"

namespace kov::testing {

using namespace std::chrono_literals;
using kovhost::Bytes;
using kovhost::HostTransfer;
using kovhost::ScriptedHost;
using kovhost::TransferOptions;
using test::TransferFolder;

// Generous: a loaded machine with sanitizers is many times slower than a
// quiet one, and a transfer that stalls fails the test all the same.
inline constexpr auto kTransferLimit = 240s;
// Brisker than the other peer tests: files of megabytes go through.
inline constexpr auto kTransferTickPeriod = 2ms;

inline constexpr std::size_t kSizes[] = {0, 1, 1023, 1024, 1025, 5 * 1024 * 1024};

// Every byte value first, then bytes at random with runs among them.
inline Bytes fileContent(std::size_t size, unsigned seed) {
    Bytes content(size);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < size;) {
        if (i < 256) {
            content[i] = static_cast<std::uint8_t>(i);
            ++i;
            continue;
        }
        std::size_t run = random() % 8 == 0 ? 1 + random() % 200 : 1;
        std::uint8_t byte = static_cast<std::uint8_t>(random());
        for (; run > 0 && i < size; --run) content[i++] = byte;
    }
    return content;
}

class TransferPeer : public ::testing::Test {
protected:

    // The host may read the whole test folder unless `access` says otherwise.
    void connect(TransferOptions options) { connect(options, SiteAccess{folder_.path()}); }
    void connect(TransferOptions options, SiteAccess access) {
        hostTransfer_ = std::make_unique<HostTransfer>(host_, options);
        host_.setListener(hostTransfer_.get());
        ASSERT_EQ(host_.listen(), 0);
        session_ = std::make_unique<PeerSession>(kTransferTickPeriod);
        if (chooseDownloadFolder_) session_->settings().set(settings::kDownloadDirectory, folder_ / "downloads");
        session_->window().desktopDownloads = folder_ / "desktop";
        session_->start("127.0.0.1:" + std::to_string(host_.port()), false, gc::HostProfile::Kov32, access);
        ASSERT_TRUE(session_->runUntil([&] { return session_->connected(); }, 10s));
        ASSERT_TRUE(host_.waitForClient(5s));
        hostTransfer_->announceLevel();
    }
    // Runs the client until the host has the upload, or until it gives up.
    bool upload(const std::string& name, bool fastTime = false) {
        return session_->runUntil([&] { return hostTransfer_->waitForUpload(name, 0ms) || clientGaveUp(); },
                                  kTransferLimit, fastTime);
    }
    bool download(const std::string& name, bool fastTime = false) {
        return session_->runUntil([&] { return hostTransfer_->waitForDownload(name, 0ms) || clientGaveUp(); },
                                  kTransferLimit, fastTime);
    }
    bool clientGaveUp() {
        return session_->driver().fileTransfer().engine().state() == transfer::EngineState::Failed;
    }
    void clearFailure() {
        // The next transfer starts from whatever state the last left.
        (void)session_->runUntil([] { return false; }, 50ms);
    }
    // No temporary download file is left behind.
    std::vector<std::string> downloads() { return folder_.names("downloads"); }

    // The user chose "downloads" as the download folder; without it the
    // desktop's, "desktop", is used.
    bool chooseDownloadFolder_ = true;
    TransferFolder folder_;
    test::CurrentFolder current_{folder_.path()};
    // Declared before the host, so that the host's thread has ended before
    // the listener it calls goes.
    std::unique_ptr<HostTransfer> hostTransfer_;
    ScriptedHost host_;
    std::unique_ptr<PeerSession> session_;
};

}  // namespace kov::testing
