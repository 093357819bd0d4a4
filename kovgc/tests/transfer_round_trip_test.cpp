// Files through the whole client and the scripted host over 127.0.0.1:
// uploads started by the host's SEND, downloads by its GET and by the
// menu, at both encoding levels, byte for byte; and with the host losing
// or repeating packets, where a file is either whole or clearly failed and
// never left complete-looking.
#include <gtest/gtest.h>

#include "transfer_peer.h"

namespace kov::testing {
namespace {

using RoundTrip = TransferPeer;

struct RoundTripCase {
    int level;
    std::size_t size;
};

class RoundTripOf : public RoundTrip, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTripOf, EveryByteBothWays) {
    const auto [level, size] = GetParam();
    connect({.level = level});
    std::string name = "F" + std::to_string(size) + ".BIN";
    Bytes content = fileContent(size, static_cast<unsigned>(size) + level);

    folder_.put("up/" + name, content);
    hostTransfer_->command("SEND UP\\" + name);
    ASSERT_TRUE(upload(name));
    std::optional<kovhost::HostFile> got = hostTransfer_->uploaded(name);
    ASSERT_TRUE(got && got->complete) << (got ? got->failure : "nothing");
    EXPECT_TRUE(got->content == content);

    hostTransfer_->offer(name, content);
    hostTransfer_->command("GET " + name);
    ASSERT_TRUE(download(name));
    ASSERT_TRUE(hostTransfer_->downloaded(name)->done) << hostTransfer_->downloaded(name)->failure;
    EXPECT_TRUE(folder_.get("downloads/" + name) == content);
    EXPECT_EQ(downloads(), std::vector<std::string>{name}) << "no temporary file left";
    EXPECT_EQ(session_->driver().fileTransfer().engine().state(), transfer::EngineState::Idle);
}

std::vector<RoundTripCase> roundTripCases() {
    std::vector<RoundTripCase> cases;
    for (int level : {0, 3})
        for (std::size_t size : kSizes) cases.push_back({level, size});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LevelsAndSizes, RoundTripOf, ::testing::ValuesIn(roundTripCases()),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Size" +
                                    std::to_string(info.param.size);
                         });

TEST_F(RoundTrip, RepeatedPacketsChangeNothing) {
    connect({.level = 3, .repeatEvery = 7});
    Bytes content = fileContent(70000, 9);
    folder_.put("up/R.BIN", content);
    hostTransfer_->command("SEND UP\\R.BIN");
    ASSERT_TRUE(upload("R.BIN"));
    ASSERT_TRUE(hostTransfer_->uploaded("R.BIN")->complete);
    EXPECT_TRUE(hostTransfer_->uploaded("R.BIN")->content == content);

    hostTransfer_->offer("R.BIN", content);
    hostTransfer_->command("GET R.BIN");
    ASSERT_TRUE(download("R.BIN"));
    EXPECT_TRUE(hostTransfer_->downloaded("R.BIN")->done);
    EXPECT_TRUE(folder_.get("downloads/R.BIN") == content);
}

TEST_F(RoundTrip, LostPacketsGiveWholeFilesOrClearFailures) {
    connect({.level = 3, .dropEvery = 20, .retryAfter = 200ms});
    unsigned seed = 20;
    int whole = 0, failed = 0;
    for (std::size_t size : {std::size_t{1}, std::size_t{1025}, std::size_t{30000}, std::size_t{5 * 1024 * 1024}}) {
        SCOPED_TRACE("size " + std::to_string(size));
        std::string name = "L" + std::to_string(size) + ".BIN";
        Bytes content = fileContent(size, seed++);
        folder_.put("up/" + name, content);
        clearFailure();
        hostTransfer_->command("SEND UP\\" + name);
        ASSERT_TRUE(upload(name, true)) << "the transfer ends one way or the other";
        std::optional<kovhost::HostFile> got = hostTransfer_->uploaded(name);
        if (got && got->complete) {
            EXPECT_TRUE(got->content == content);
            ++whole;
        } else {
            ++failed;
        }

        hostTransfer_->offer(name, content);
        clearFailure();
        hostTransfer_->command("GET " + name);
        ASSERT_TRUE(download(name, true));
        // A client that noticed the lost packet has given up before the
        // host, which still sends the packet again until its retries run
        // out; the next transfer starts once the host has given up too.
        // The client keeps reading meanwhile, or a host still sending would
        // block on a full socket.
        EXPECT_TRUE(session_->runUntil([&] { return hostTransfer_->waitForDownload(name, 0ms); }, kTransferLimit, true));
        std::vector<std::uint8_t> stored = folder_.get("downloads/" + name);
        if (std::filesystem::exists(folder_ / ("downloads/" + name))) {
            EXPECT_TRUE(stored == content) << "a file under its name is the whole file";
            ++whole;
        } else {
            ++failed;
        }
    }
    EXPECT_GT(hostTransfer_->packetsDropped(), 0u);
    EXPECT_GT(failed, 0) << "a lost data packet is noticed";
    for (const std::string& name : downloads()) EXPECT_FALSE(name.starts_with('.')) << "temporary file left: " << name;
}

TEST_F(RoundTrip, MenuDownloadLandsInTheDownloadFolderAndBeeps) {
    connect({.level = 0});
    Bytes content = fileContent(3000, 5);
    hostTransfer_->offer("MENU.TXT", content);
    session_->window().downloadName = "MENU.TXT";
    session_->menu(CommandId::Download);
    ASSERT_TRUE(download("MENU.TXT"));
    EXPECT_TRUE(folder_.get("downloads/MENU.TXT") == content);
    EXPECT_GT(session_->beeps(), 0) << "the user started it from the menu";
    EXPECT_TRUE(session_->window().saw("title Downloading menu.txt"));
    EXPECT_TRUE(session_->window().saw("title Kov-Term"));
}

// A failed transfer started from the menu is told by the beep; the host's
// text is kept as the status message (after its "/"), and no box interrupts.
TEST_F(RoundTrip, MenuDownloadOfAFileTheHostLacksBeepsAndKeepsTheHostsText) {
    connect({.level = 0});
    session_->window().downloadName = "NOTHERE.TXT";
    session_->menu(CommandId::Download);
    ASSERT_TRUE(session_->runUntil([&] { return clientGaveUp(); }, kTransferLimit));
    EXPECT_GT(session_->beeps(), 0);
    EXPECT_EQ(session_->driver().fileTransfer().control().statusMessage(), "File not found");
    EXPECT_EQ(session_->driver().fileTransfer().engine().statusText(), "30010005/File not found");
    for (const std::string& event : session_->window().events) EXPECT_FALSE(event.starts_with("error")) << event;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "downloads/NOTHERE.TXT"));
}

TEST_F(RoundTrip, MenuUploadRemembersTheFile) {
    connect({.level = 3});
    Bytes content = fileContent(2000, 6);
    folder_.put("up/menu up.bin", content);
    session_->window().uploadFile = folder_ / "up/menu up.bin";
    session_->menu(CommandId::Upload);
    ASSERT_TRUE(upload("menu up.bin"));
    EXPECT_TRUE(hostTransfer_->uploaded("menu up.bin")->content == content);
    EXPECT_EQ(session_->settings().values["LastUpload"], folder_ / "up/menu up.bin");

    session_->window().uploadFile = folder_ / "up/missing.bin";
    session_->menu(CommandId::Upload);
    EXPECT_EQ(session_->window().uploadStartFolders.back(), folder_ / "up/");
    EXPECT_TRUE(session_->window().saw("error Unable to open file"));
}

}  // namespace
}  // namespace kov::testing
