/*
 * PosixConsole gathers written text in a string and hands it to the output descriptor once the
 * string reaches kBufferSize, or on flush. PosixCommandInput shows its prompt through that same
 * console, and LocalClock turns the realtime clock into the local day, month, year and
 * milliseconds since midnight.
 */
#include "kovdir/lister/console_posix.h"

#include <cerrno>
#include <ctime>

#include "common/console_mode.h"
#include "common/file_error.h"
#include "common/file_status.h"
#include "common/posix_io.h"

namespace kov::lister {

Status PosixConsole::write(std::string_view text) {
    buffer_.append(text);
    // The size is checked after the append, so a single call may push the buffer past 64 KiB; the
    // whole buffer then goes out in one write.
    return buffer_.size() >= kBufferSize ? flush() : kSuccess;
}

Status PosixConsole::flush() {
    if (buffer_.empty()) return kSuccess;
    bool written = writeFull(outputFd_, buffer_.data(), buffer_.size());
    // errno is saved at once, so the reported cause is the write's own failure.
    int error = errno;
    // The buffer is emptied even when the write fails, so failed text is dropped and never sent
    // again.
    buffer_.clear();
    return written ? kSuccess : statusForFileError(fileErrorKindFromErrno(error), file_status::kEndOfFile);
}

void PosixConsole::waitForKey() {
    ConsoleModeGuard raw(keyFd_, ConsoleMode::Raw);
    char key;
    readSome(keyFd_, &key, 1);
}

std::string PosixCommandInput::readLine(std::string_view prompt) {
    console_.write(prompt);
    // The flush puts the prompt on screen before the read below waits for input.
    console_.flush();
    std::string line;
    kov::readLine(inputFd_, line, kMaxLine);
    return line;
}

cli::DateTime LocalClock::now() {
    timespec time{};
    ::clock_gettime(CLOCK_REALTIME, &time);
    std::tm local{};
    ::localtime_r(&time.tv_sec, &local);
    // The time of day counts milliseconds since midnight: 13:05:07.250 gives
    // ((13*60+5)*60+7)*1000+250 = 47107250.
    return cli::DateTime{static_cast<std::uint8_t>(local.tm_mday), static_cast<std::uint8_t>(local.tm_mon + 1),
                         static_cast<std::int16_t>(local.tm_year + 1900),
                         static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                                                    time.tv_nsec / 1000000)};
}

}  // namespace kov::lister
