/*
 * Reads a password from a descriptor. On a terminal it prompts twice with echo off and requires
 * both answers to match; otherwise it takes one line as it stands. Failures come back as control
 * outcomes rather than exceptions.
 */
#include "kovhub/ui/terminal_password.h"

#include <unistd.h>

#include <ostream>

#include "common/console_mode.h"
#include "common/posix_io.h"

namespace kov::hub {

namespace {

control::Outcome askOnce(int fd, std::ostream& prompt, const char* question, std::string& password) {
    prompt << question << std::flush;
    control::Outcome read = readPasswordLine(fd, password);
    // The newline is written even when the read failed, so the next output starts on a fresh line.
    prompt << '\n' << std::flush;  // the Enter key was not echoed
    return read;
}

}  // namespace

control::Outcome readPasswordLine(int fd, std::string& password) {
    if (!readLine(fd, password, kPasswordLineLimit)) return control::failure(control::kNoPassword);
    // Drops a trailing carriage return, so the input "abc\r\n" yields "abc".
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return control::success();
}

control::Outcome readPassword(int fd, std::ostream& prompt, std::string& password) {
    // Piped input gets no prompt and no second read.
    if (!::isatty(fd)) return readPasswordLine(fd, password);
    // Echo stays off for both questions, so nothing typed ahead is shown.
    ConsoleModeGuard quiet(fd, ConsoleMode::NoEcho);
    if (control::Outcome first = askOnce(fd, prompt, "Password: ", password); !first.ok()) return first;
    std::string again;
    if (control::Outcome second = askOnce(fd, prompt, "Password again: ", again); !second.ok()) return second;
    // On a mismatch `password` still holds the first answer, and the caller sees only the failure.
    if (again != password) return control::failure(control::kPasswordsDiffer);
    return control::success();
}

}  // namespace kov::hub
