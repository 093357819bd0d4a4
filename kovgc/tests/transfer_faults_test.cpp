// Transfer faults found by reading the code, each shown against the scripted
// host: an upload that stood still for good, a FIFO that held the window, a
// tick that spun while the host held XOFF, downloads deleted for their size,
// answers with the wrong sequence or a code the system uses, a chosen file
// taken for a pattern, a host's name announced in the wrong case, and
// failures told only by a beep.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "transfer_peer.h"

namespace kov::testing {
namespace {

using TransferFaults = TransferPeer;

std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The host has a message from the client that says `text`.
bool hostHeard(const HostTransfer& host, std::string_view text) {
    for (const std::string& message : host.messages())
        if (message == text) return true;
    return false;
}

// A host command answered while a data packet's end was still in the
// sender's hands (the socket takes each burst a little at a time, as a busy
// one does) took the packet's acknowledgement: data packets have no
// deadline, and the upload stood still for good.
TEST_F(TransferFaults, CommandAnswersDuringAnUploadKeepItGoing) {
    connect({.level = 3});
    const Bytes content = fileContent(40 * 1024, 1);
    folder_.put("up/BUSY.BIN", content);
    session_->socketTakesAtMost = 100;
    hostTransfer_->command("SEND UP\\BUSY.BIN");
    int ticks = 0;
    ASSERT_TRUE(session_->runUntil(
        [&] {
            if (++ticks % 3 == 0) hostTransfer_->command("BYE");
            return hostTransfer_->waitForUpload("BUSY.BIN", 0ms) || clientGaveUp();
        },
        60s))
        << "the upload stands still";
    std::optional<kovhost::HostFile> got = hostTransfer_->uploaded("BUSY.BIN");
    ASSERT_TRUE(got && got->complete);
    EXPECT_TRUE(got->content == content);
}

// A FIFO opened for reading waits for a writer: the window waited with it.
// Were the client waiting, a writer opening the FIFO would let it go.
TEST_F(TransferFaults, AFifoTheHostNamesIsRefusedWithoutWaiting) {
    connect({.level = 0});
    std::filesystem::create_directories(folder_ / "up");
    const std::string fifo = folder_ / "up/PIPE";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> answered{false};
    std::atomic<bool> released{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 200 && !answered; ++i) std::this_thread::sleep_for(50ms);
        if (answered) return;
        // Opening the writing end without waiting works only while a reader waits.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        released = true;
        ::close(fd);
    });
    hostTransfer_->command("SEND UP\\PIPE");
    const bool refused = session_->runUntil([&] { return hostHeard(*hostTransfer_, "Unable to open file"); }, 60s);
    answered = true;
    watchdog.join();
    EXPECT_FALSE(released) << "the client waited in open() for a writer";
    EXPECT_TRUE(refused);
}

// With the host holding XOFF nothing can go up; the tick used to loop for
// its whole work budget instead. With the clock stopped that budget never
// runs out, so a tick that waits for it never returns on its own.
TEST_F(TransferFaults, HostXoffHoldsAnUploadWithoutSpinning) {
    connect({.level = 3});
    const Bytes content = fileContent(5000, 3);
    folder_.put("up/HELD.BIN", content);
    host_.send(Bytes{0x13});
    hostTransfer_->command("SEND UP\\HELD.BIN");
    const Sender& sender = session_->driver().dataPath().sender();
    ASSERT_TRUE(session_->runUntil([&] { return sender.state().hostXoff && sender.packetSending(); }, 20s));

    session_->clock().stop();
    std::atomic<bool> ticked{false};
    std::atomic<bool> spun{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 200 && !ticked; ++i) std::this_thread::sleep_for(50ms);
        if (ticked) return;
        spun = true;
        session_->clock().restart();
    });
    session_->driver().tick();
    ticked = true;
    watchdog.join();
    session_->clock().restart();
    EXPECT_FALSE(spun) << "the tick waited out its budget while the host held XOFF";

    host_.send(Bytes{0x11});
    ASSERT_TRUE(upload("HELD.BIN"));
    EXPECT_TRUE(hostTransfer_->uploaded("HELD.BIN")->content == content);
}

// Record and text files may hold more or fewer bytes than their header
// announced: a download the host ends properly is kept, and the user is told.
TEST_F(TransferFaults, ADownloadWhoseSizeDiffersFromItsHeaderIsKept) {
    connect({.level = 0});
    for (const auto& [name, announced] : {std::pair<std::string, std::uint32_t>{"SHORT.TXT", 100},
                                          std::pair<std::string, std::uint32_t>{"LONG.TXT", 5000}}) {
        SCOPED_TRACE(name);
        const Bytes content = fileContent(3000, announced);
        hostTransfer_->offer(name, content, announced);
        hostTransfer_->command("GET " + name);
        ASSERT_TRUE(download(name));
        EXPECT_TRUE(hostTransfer_->downloaded(name)->done) << hostTransfer_->downloaded(name)->failure;
        EXPECT_TRUE(folder_.get("downloads/" + name) == content);
        EXPECT_TRUE(session_->window().saw("title Kov-Term - " + name + ": 3000 bytes received, " +
                                           std::to_string(announced) + " announced"));
    }
}

// Answers to host command lines answer no packet: their sequence is " ",
// not the last transfer's. The client's own codes are none of the system's
// (0x3001010E is "Removable media device is empty" there), and the user
// reads the client's text for them.
TEST_F(TransferFaults, CommandAnswersCarryNoSequenceAndOwnCodesTheirOwnTexts) {
    connect({.level = 0});
    hostTransfer_->offer("A.TXT", fileContent(5000, 1));
    hostTransfer_->command("GET A.TXT");
    ASSERT_TRUE(download("A.TXT"));
    const std::size_t before = hostTransfer_->answers().size();
    hostTransfer_->command("CD \\NO\\SUCH\\FOLDER");
    hostTransfer_->command("BYE");
    ASSERT_TRUE(session_->runUntil([&] { return hostTransfer_->answers().size() >= before + 2; }, 20s));
    const std::vector<Bytes> answers = hostTransfer_->answers();
    EXPECT_EQ(textOf(answers[before]).substr(0, 18), "A H      3001000C/");
    EXPECT_EQ(textOf(answers[before + 1]), "A H      1");

    // A file of 4 GiB, whose size the header cannot carry (sparse: no room taken).
    std::filesystem::create_directories(folder_ / "up");
    folder_.put("up/HUGE.BIN", {});
    ASSERT_EQ(::truncate((folder_ / "up/HUGE.BIN").c_str(), 0x100000000LL), 0);
    hostTransfer_->ask("UP\\HUGE.BIN");
    ASSERT_TRUE(session_->runUntil([&] { return hostTransfer_->answers().size() >= before + 3; }, 20s));
    EXPECT_EQ(textOf(hostTransfer_->answers()[before + 2]).substr(9, 9), "3001F003/");
    EXPECT_TRUE(session_->window().saw("title Kov-Term - File too large to send (4 GiB or more)"));
}

// The Upload dialog names one file: "%", "*", "?", "..", ":" and "\" are
// characters of a Linux name, not a pattern that widens or refuses it.
TEST_F(TransferFaults, AFileChosenForUploadIsSentAsThatOneFile) {
    connect({.level = 3});
    const std::string chosen = "a%b*c?..d:e\\f";
    const Bytes content = fileContent(2000, 6);
    folder_.put("up/" + chosen, content);
    folder_.put("up/aXbYcZ..d:e\\f", fileContent(10, 7));  // what the name matches as a pattern
    folder_.put("up/f", fileContent(10, 8));                // its last part after "\"
    session_->window().uploadFile = folder_ / ("up/" + chosen);
    session_->menu(CommandId::Upload);
    ASSERT_TRUE(upload(chosen));
    ASSERT_TRUE(hostTransfer_->uploaded(chosen) && hostTransfer_->uploaded(chosen)->complete);
    EXPECT_TRUE(hostTransfer_->uploaded(chosen)->content == content);
    ASSERT_TRUE(session_->runUntil(
        [&] { return session_->driver().fileTransfer().engine().state() == transfer::EngineState::Idle; }, 20s));
    EXPECT_FALSE(hostTransfer_->uploaded("aXbYcZ..d:e\\f"));
    EXPECT_FALSE(hostTransfer_->uploaded("f"));
}

// The host's command line is upper-cased before it is read: the file is
// found without regard to case and announced as the line names it.
TEST_F(TransferFaults, AHostsSendIsAnnouncedAsItsUpperCasedName) {
    connect({.level = 0});
    const Bytes content = fileContent(3000, 9);
    folder_.put("up/low.bin", content);
    hostTransfer_->command("send up\\low.bin");
    ASSERT_TRUE(session_->runUntil(
        [&] { return hostTransfer_->waitForUpload("LOW.BIN", 0ms) || hostTransfer_->waitForUpload("low.bin", 0ms); },
        kTransferLimit));
    ASSERT_TRUE(hostTransfer_->uploaded("LOW.BIN")) << "announced in the case the line had";
    EXPECT_TRUE(hostTransfer_->uploaded("LOW.BIN")->content == content);
}

// A failed transfer shows the host's or the engine's text in the title,
// whoever started it; a beep alone says nothing of why.
TEST_F(TransferFaults, FailedTransfersAreShownInTheTitle) {
    connect({.level = 0});
    session_->window().downloadName = "NOTHERE.TXT";
    session_->menu(CommandId::Download);
    ASSERT_TRUE(session_->runUntil([&] { return clientGaveUp(); }, 20s));
    EXPECT_TRUE(session_->window().saw("title Kov-Term - File not found"));

    session_->window().events.clear();
    hostTransfer_->command("GET ALSO.TXT");
    EXPECT_TRUE(session_->runUntil([&] { return session_->window().saw("title Kov-Term - File not found"); }, 20s));
    session_->window().events.clear();
    hostTransfer_->command("SEND UP\\MISSING.BIN");
    EXPECT_TRUE(session_->runUntil([&] { return session_->window().saw("title Kov-Term - File not found"); }, 20s));
}

}  // namespace
}  // namespace kov::testing
