// A terminal for tests: the test types on the master side of a
// pseudo-terminal and sees there whatever the terminal echoes; the code under
// test reads and writes the slave side.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "common/posix_io.h"

namespace kov::testing {

struct PseudoTerminal {
    UniqueFd master{::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)};
    UniqueFd slave;
    PseudoTerminal() {
        EXPECT_TRUE(master && ::grantpt(master.get()) == 0 && ::unlockpt(master.get()) == 0);
        slave = UniqueFd(::open(::ptsname(master.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
        EXPECT_TRUE(slave);
    }
    tcflag_t localModes() const {
        termios settings{};
        ::tcgetattr(slave.get(), &settings);
        return settings.c_lflag;
    }
    bool echoing() const { return (localModes() & ECHO) != 0; }
    // Types `input` once echo is off, as a person does after the prompt.
    std::thread typeAfterEchoOff(std::string input) {
        return std::thread([this, input] {
            for (long spins = 0; echoing() && spins < 100'000'000; ++spins) std::this_thread::yield();
            EXPECT_TRUE(writeFull(master.get(), input.data(), input.size()));
        });
    }
    // Everything the terminal has shown so far.
    std::string echoed() const {
        ::fcntl(master.get(), F_SETFL, O_NONBLOCK);
        std::string out;
        char bytes[256];
        for (long got; (got = readSome(master.get(), bytes, sizeof bytes)) > 0;) out.append(bytes, static_cast<std::size_t>(got));
        return out;
    }
};

}  // namespace kov::testing
