/*
 * Tests how readPassword and readPasswordLine read a password. When input is a pipe rather than a
 * terminal, readPassword reads one line, strips its end, and writes no prompt. On a
 * pseudo-terminal it prompts twice with echo off, compares the two entries, and restores echo
 * afterwards.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sstream>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "common/posix_io.h"
#include "common/tests/pseudo_terminal.h"
#include "kovhub/ui/terminal_password.h"

namespace kov::hub {
namespace {

// Standard input that is not a terminal: a pipe holding `input`.
struct PipeInput {
    UniqueFd read;
    // All input is written before anything reads, so it must fit in the pipe's buffer; every input
    // here is small.
    explicit PipeInput(const std::string& input) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        read = UniqueFd(fds[0]);
        // The write end closes when this constructor returns, so the reader sees end of file after
        // the input.
        UniqueFd write(fds[1]);
        EXPECT_TRUE(writeFull(write.get(), input.data(), input.size()));
    }
};

TEST(PasswordFromInput, OneLineWithoutItsEnd) {
    struct Case {
        std::string input;
        Status status;
        std::string password;
    };
    // A trailing CR is stripped with the LF. Input with no line end still counts, empty input
    // gives kNoPassword, and a long line is cut to kPasswordLineLimit.
    const Case cases[] = {
        {"secret\nnext line\n", kSuccess, "secret"},
        {"secret\r\n", kSuccess, "secret"},
        {"no line end", kSuccess, "no line end"},
        {"\n", kSuccess, ""},  // an empty password is a password
        {"", control::kNoPassword, ""},
        {std::string(200, 'x') + "\n", kSuccess, std::string(kPasswordLineLimit, 'x')},  // too long either way
    };
    for (const Case& c : cases) {
        PipeInput input(c.input);
        std::ostringstream prompt;
        // Preset so a successful read must overwrite it.
        std::string password = "left over";
        control::Outcome outcome = readPassword(input.read.get(), prompt, password);
        EXPECT_EQ(outcome.status, c.status) << c.input;
        if (outcome.ok()) {
            EXPECT_EQ(password, c.password) << c.input;
        }
        EXPECT_EQ(prompt.str(), "") << "no prompt without a terminal";
    }
}

TEST(PasswordFromInput, TakesNothingAfterTheLine) {
    PipeInput input("first\nsecond\n");
    std::string password;
    ASSERT_TRUE(readPasswordLine(input.read.get(), password).ok());
    // The first call must not consume bytes past its line end, or this second call would not find
    // "second".
    ASSERT_TRUE(readPasswordLine(input.read.get(), password).ok());
    EXPECT_EQ(password, "second");
}

using Terminal = kov::testing::PseudoTerminal;

TEST(PasswordFromTerminal, AskedTwiceWithoutEcho) {
    struct Case {
        const char* typed;
        Status status;
    };
    const Case cases[] = {
        {"Secret\nSecret\n", kSuccess},
        {"Secret\nSecrets\n", control::kPasswordsDiffer},
    };
    for (const Case& c : cases) {
        Terminal terminal;
        ASSERT_TRUE(terminal.echoing());
        // The typing waits until echo is off, so the typed text can be checked against what the
        // terminal echoed.
        std::thread typist = terminal.typeAfterEchoOff(c.typed);
        std::ostringstream prompt;
        std::string password;
        control::Outcome outcome = readPassword(terminal.slave.get(), prompt, password);
        // Joined before the checks so that all typing has finished.
        typist.join();
        EXPECT_EQ(outcome.status, c.status) << c.typed;
        // Both prompts are written, each followed by a newline, whether or not the entries match.
        EXPECT_EQ(prompt.str(), "Password: \nPassword again: \n");
        EXPECT_TRUE(terminal.echoing()) << "echo is back afterwards";
        EXPECT_EQ(terminal.echoed().find("Secret"), std::string::npos);
    }
}

}  // namespace
}  // namespace kov::hub
