/*
 * Checks the POSIX helpers: retrying calls broken by EINTR, line and positioned reads, gathered
 * socket sends and eventfd wake-ups. It also checks a guard that changes a terminal's modes for
 * its own lifetime. Each case makes its own Pipe, so bytes left over from one case cannot reach
 * the next.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/console_mode.h"
#include "common/posix_io.h"
#include "pseudo_terminal.h"
#include "temp_folder.h"

namespace kov {
namespace {

struct Pipe {
    Pipe() {
        int fds[2];
        // O_CLOEXEC keeps both ends out of any program started by exec.
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        read.reset(fds[0]);
        write.reset(fds[1]);
    }
    // An ASSERT inside a void helper returns only from the helper, not from the test that called
    // it.
    void put(std::string_view text) { ASSERT_TRUE(writeFull(write.get(), text.data(), text.size())); }
    UniqueFd read, write;
};

TEST(RetryInterrupted, CallsAgainOnlyWhileASignalBrokeIn) {
    int calls = 0;
    auto interruptedTwice = [&] {
        // errno is set before returning, as a failing system call does: calls one and two report
        // EINTR with -1, and call three succeeds with 7.
        errno = ++calls <= 2 ? EINTR : 0;
        return calls <= 2 ? -1 : 7;
    };
    EXPECT_EQ(retryInterrupted(interruptedTwice), 7);
    EXPECT_EQ(calls, 3);

    calls = 0;
    auto refused = [&] {
        ++calls;
        errno = EBADF;
        return -1;
    };
    EXPECT_EQ(retryInterrupted(refused), -1);  // any other failure is the caller's
    EXPECT_EQ(calls, 1);
}

TEST(ReadLine, TakesOneLineAndLeavesTheRest) {
    struct Case {
        const char* input;
        // At most this many bytes of the line end up in line.
        std::size_t keep;
        bool any;
        const char* line;
        const char* rest;  // what the next read finds
    };
    const Case cases[] = {
        {"abc\nnext", 64, true, "abc", "next"},
        {"abcdef\nnext", 3, true, "abc", "next"},  // the long line is read to its end
        {"\nnext", 64, true, "", "next"},          // an empty line is a line
        {"last", 64, true, "last", ""},            // the input ends without "\n"
        {"", 64, false, "", ""},                   // nothing at all
        {"a\r\n", 64, true, "a\r", ""},            // "\r" is the caller's business
    };
    for (const Case& c : cases) {
        Pipe pipe;
        pipe.put(c.input);
        // Closing the write end lets readLine and readFull see end of file instead of waiting for
        // more input.
        pipe.write.reset();
        // "old" shows that readLine replaces the line, so the empty case must come back as "".
        std::string line = "old";
        EXPECT_EQ(readLine(pipe.read.get(), line, c.keep), c.any) << c.input;
        EXPECT_EQ(line, c.line) << c.input;
        char rest[32];
        long n = readFull(pipe.read.get(), rest, sizeof rest);
        EXPECT_EQ(std::string(rest, static_cast<std::size_t>(n)), c.rest) << c.input;
    }
}

TEST(PositionedTransfers, WholeSpansAtTheirPlace) {
    testing::TempFolder folder;
    UniqueFd file(::open(folder.at("f").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(file);
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5};
    // Writing at offset 10 into an empty file leaves bytes 0 to 9 as a hole that reads back as
    // zeros.
    ASSERT_TRUE(writeAt(file.get(), bytes, 10));
    std::vector<std::uint8_t> back(8, 0xFF);
    // Reading 8 bytes at offset 8 finds two hole zeros, then the five written bytes, then the end
    // of the file at 15. So 7 bytes come back and the last slot keeps its 0xFF.
    EXPECT_EQ(readAt(file.get(), back, 8), 7);  // short only at the end of the file
    EXPECT_EQ(back, (std::vector<std::uint8_t>{0, 0, 1, 2, 3, 4, 5, 0xFF}));
    EXPECT_EQ(readAt(file.get(), back, 100), 0);

    UniqueFd readOnly(::open(folder.at("f").c_str(), O_RDONLY | O_CLOEXEC));
    // The descriptor is read-only, so the write fails and errno is left at EBADF for the caller.
    EXPECT_FALSE(writeAt(readOnly.get(), bytes, 0));
    EXPECT_EQ(errno, EBADF);
}

TEST(Sockets, PiecesGoOutWholeAndInOrder) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    UniqueFd near(pair[0]), far(pair[1]);
    // Larger than a socket buffer, so that the gathering send comes back short
    // and must go on from inside a piece while the reader drains.
    std::vector<std::uint8_t> big(3 << 20);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
    std::uint8_t head[] = {'H', 'D'};
    // The empty piece in the middle must be skipped without ending the send, and the last piece
    // sends only the first byte of head.
    std::vector<iovec> pieces{{head, sizeof head}, {nullptr, 0}, {big.data(), big.size()}, {head, 1}};
    std::vector<std::uint8_t> received(2 + big.size() + 1);
    // The reader must run on its own thread, because without it the send would block for good once
    // the socket buffer filled.
    std::thread reader([&] { EXPECT_EQ(readFull(far.get(), received.data(), received.size()), long(received.size())); });
    EXPECT_TRUE(sendPiecesFull(near.get(), pieces));
    reader.join();
    std::vector<std::uint8_t> expected{'H', 'D'};
    expected.insert(expected.end(), big.begin(), big.end());
    expected.push_back('H');
    EXPECT_TRUE(received == expected);

    far.reset();
    const std::uint8_t byte = 0;
    EXPECT_FALSE(sendFull(near.get(), {&byte, 1}));  // no SIGPIPE: a failure instead
    EXPECT_EQ(errno, EPIPE);
}

TEST(WakeUps, AWakeUpIsSeenOnceAndDrained) {
    UniqueFd event(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    ASSERT_TRUE(event);
    wakeFailOk(event.get());
    // Two wake-ups before any wait show up as a single readable event.
    wakeFailOk(event.get());
    pollfd wait{event.get(), POLLIN, 0};
    EXPECT_EQ(pollFor({&wait, 1}, 0), 1);
    // Draining empties the counter, so the next poll finds nothing; EFD_NONBLOCK keeps the drain
    // from blocking.
    drainFailOk(event.get());
    EXPECT_EQ(pollFor({&wait, 1}, 0), 0);
}

TEST(ConsoleMode, SetForTheGuardsLifetimeOnATerminalOnly) {
    testing::PseudoTerminal terminal;
    auto flags = [&] { return terminal.localModes() & (ICANON | ECHO); };
    const tcflag_t before = flags();
    // A fresh pseudo-terminal has line mode and echo on, and every later check compares against
    // this value.
    ASSERT_EQ(before, tcflag_t{ICANON | ECHO});
    {
        ConsoleModeGuard raw(terminal.slave.get(), ConsoleMode::Raw);
        EXPECT_TRUE(raw.active());
        EXPECT_EQ(flags(), 0u);
    }
    // Leaving the block runs the guard's destructor, which puts the earlier modes back.
    EXPECT_EQ(flags(), before);
    {
        ConsoleModeGuard quiet(terminal.slave.get(), ConsoleMode::NoEcho);
        EXPECT_EQ(flags(), tcflag_t{ICANON});  // lines still, just not shown
    }
    EXPECT_EQ(flags(), before);

    Pipe pipe;
    // A pipe is not a terminal, so the guard changes nothing and reports itself inactive.
    EXPECT_FALSE(ConsoleModeGuard(pipe.read.get(), ConsoleMode::Raw).active());
}

}  // namespace
}  // namespace kov
