// A terminal switched into another input mode for as long as a guard lives,
// and put back as it was when the guard ends. When the descriptor is not a
// terminal nothing changes and input is read as it comes.
#pragma once

#include <termios.h>

namespace kov {

enum class ConsoleMode {
    // One key at a time as it is typed, not shown: a "press any key" wait.
    Raw,
    // Whole lines, not shown: a password. Whatever was typed ahead of the
    // prompt is discarded, so it cannot become part of the password.
    NoEcho,
};

class ConsoleModeGuard {
public:
    ConsoleModeGuard(int fd, ConsoleMode mode);
    ~ConsoleModeGuard();
    ConsoleModeGuard(const ConsoleModeGuard&) = delete;
    ConsoleModeGuard& operator=(const ConsoleModeGuard&) = delete;

    // Whether the mode was set (false on anything but a terminal).
    bool active() const { return active_; }

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

}  // namespace kov
