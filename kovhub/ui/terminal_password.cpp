#include "kovhub/ui/terminal_password.h"

#include <cerrno>
#include <ostream>
#include <termios.h>
#include <unistd.h>

namespace kov::hub {

namespace {

// Turns the terminal's echo off for its lifetime.
class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd) {
        if (::tcgetattr(fd_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        active_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) ::tcsetattr(fd_, TCSANOW, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

control::Outcome askOnce(int fd, std::ostream& prompt, const char* question, std::string& password) {
    prompt << question << std::flush;
    control::Outcome read = readPasswordLine(fd, password);
    prompt << '\n' << std::flush;  // the Enter key was not echoed
    return read;
}

}  // namespace

control::Outcome readPasswordLine(int fd, std::string& password) {
    password.clear();
    bool any = false;
    // A byte at a time, so that nothing after the line is taken from the input.
    for (;;) {
        char c = 0;
        ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        any = true;
        if (c == '\n') break;
        if (password.size() < kPasswordLineLimit) password += c;
    }
    if (!any) return control::failure(control::kNoPassword);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return control::success();
}

control::Outcome readPassword(int fd, std::ostream& prompt, std::string& password) {
    if (!::isatty(fd)) return readPasswordLine(fd, password);
    // Echo stays off for both questions, so nothing typed ahead is shown.
    EchoOff quiet(fd);
    if (control::Outcome first = askOnce(fd, prompt, "Password: ", password); !first.ok()) return first;
    std::string again;
    if (control::Outcome second = askOnce(fd, prompt, "Password again: ", again); !second.ok()) return second;
    if (again != password) return control::failure(control::kPasswordsDiffer);
    return control::success();
}

}  // namespace kov::hub
