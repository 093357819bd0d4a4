#include "kovdir/lister/console_posix.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "common/file_error.h"
#include "common/file_status.h"
#include "common/posix_io.h"

namespace kov::lister {

namespace {

// Puts a terminal into raw mode for as long as it lives.
class RawMode {
public:
    explicit RawMode(int fd) : fd_(fd) {
        if (::tcgetattr(fd_, &saved_) != 0) return;
        termios raw = saved_;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        active_ = ::tcsetattr(fd_, TCSANOW, &raw) == 0;
    }
    ~RawMode() {
        if (active_) ::tcsetattr(fd_, TCSANOW, &saved_);
    }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

}  // namespace

Status PosixConsole::write(std::string_view text) {
    buffer_.append(text);
    return buffer_.size() >= kBufferSize ? flush() : kSuccess;
}

Status PosixConsole::flush() {
    if (buffer_.empty()) return kSuccess;
    bool written = writeFull(outputFd_, buffer_.data(), buffer_.size());
    int error = errno;
    buffer_.clear();
    return written ? kSuccess : statusForFileError(fileErrorKindFromErrno(error), file_status::kEndOfFile);
}

void PosixConsole::waitForKey() {
    RawMode raw(keyFd_);
    char key;
    while (::read(keyFd_, &key, 1) < 0 && errno == EINTR) {
    }
}

std::string PosixCommandInput::readLine(std::string_view prompt) {
    console_.write(prompt);
    console_.flush();
    std::string line;
    char c;
    // One byte at a time, so that nothing after the line is taken from the input.
    while (line.size() < kMaxLine) {
        ssize_t got = ::read(inputFd_, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || c == '\n') break;
        line += c;
    }
    return line;
}

cli::DateTime LocalClock::now() {
    timespec time{};
    ::clock_gettime(CLOCK_REALTIME, &time);
    std::tm local{};
    ::localtime_r(&time.tv_sec, &local);
    return cli::DateTime{static_cast<std::uint8_t>(local.tm_mday), static_cast<std::uint8_t>(local.tm_mon + 1),
                         static_cast<std::int16_t>(local.tm_year + 1900),
                         static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                                                    time.tv_nsec / 1000000)};
}

}  // namespace kov::lister
