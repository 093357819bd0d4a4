// Reading the password of --add-account from standard input: asked twice
// without echo when the input is a terminal, else taken as one line.
#pragma once

#include <iosfwd>
#include <string>

#include "kovhub/ui/control_messages.h"

namespace kov::hub {

// At most this much of a line is kept; anything longer is too long for the
// hash anyway and is refused as such.
inline constexpr std::size_t kPasswordLineLimit = 64;

// One line from `fd` without its line end ("\n" or "\r\n"). kNoPassword when
// the input ends before a single byte came.
control::Outcome readPasswordLine(int fd, std::string& password);

// On a terminal: prompts on `prompt`, reads with echo off (restored after),
// asks again and compares. Elsewhere: readPasswordLine.
control::Outcome readPassword(int fd, std::ostream& prompt, std::string& password);

}  // namespace kov::hub
