/*
 * Saves a descriptor's terminal settings, turns off echo (and, in Raw mode, line editing) and
 * restores the saved settings on destruction only if the change was made.
 */
#include "common/console_mode.h"

namespace kov {

ConsoleModeGuard::ConsoleModeGuard(int fd, ConsoleMode mode) : fd_(fd) {
    // tcgetattr fails on anything that is not a terminal; active_ then stays false and the
    // destructor does nothing.
    if (::tcgetattr(fd_, &saved_) != 0) return;
    termios changed = saved_;
    if (mode == ConsoleMode::Raw) {
        changed.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        changed.c_cc[VMIN] = 1;
        changed.c_cc[VTIME] = 0;
        active_ = ::tcsetattr(fd_, TCSANOW, &changed) == 0;
    } else {
        changed.c_lflag &= static_cast<tcflag_t>(~ECHO);
        active_ = ::tcsetattr(fd_, TCSAFLUSH, &changed) == 0;
    }
}

ConsoleModeGuard::~ConsoleModeGuard() {
    if (active_) ::tcsetattr(fd_, TCSANOW, &saved_);
}

}  // namespace kov
