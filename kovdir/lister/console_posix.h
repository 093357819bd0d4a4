// The real console: standard output, buffered and written in large pieces,
// and one key read from the terminal in raw mode.
#pragma once

#include <string>

#include "kovdir/cli/environment.h"
#include "kovdir/lister/console.h"

namespace kov::lister {

class PosixConsole : public Console {
public:
    // `outputFd` takes the text, `keyFd` gives the key (a terminal or not).
    PosixConsole(int outputFd, int keyFd) : outputFd_(outputFd), keyFd_(keyFd) {}
    ~PosixConsole() override { flush(); }

    Status write(std::string_view text) override;
    Status flush() override;
    // Reads one byte. On a terminal, canonical mode and echo are off for the
    // read and restored afterwards; at the end of the input it returns at once.
    void waitForKey() override;

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    int outputFd_;
    int keyFd_;
    std::string buffer_;
};

// The parser's side of the console: the prompted line from standard input.
class PosixCommandInput : public cli::Console {
public:
    PosixCommandInput(PosixConsole& console, int inputFd) : console_(console), inputFd_(inputFd) {}
    std::string readLine(std::string_view prompt) override;

private:
    static constexpr std::size_t kMaxLine = 2048;
    PosixConsole& console_;
    int inputFd_;
};

// The local date and time (the zone that TZ names).
class LocalClock : public cli::Clock {
public:
    cli::DateTime now() override;
};

}  // namespace kov::lister
