// What the parser needs from outside: the console (the process's command
// line and a prompted line of input) and the clock. The program passes real
// ones; tests pass fakes.
#pragma once

#include <string>
#include <string_view>

#include "kovdir/cli/descriptor.h"

namespace kov::cli {

class Console {
public:
    virtual ~Console() = default;
    // The process's command line, command word first, used when the caller
    // gives no command text.
    virtual std::string commandLine() { return {}; }
    // Shows the prompt and reads one line, without its line end; empty at
    // the end of input.
    virtual std::string readLine(std::string_view /*prompt*/) { return {}; }
};

class Clock {
public:
    virtual ~Clock() = default;
    // The current local date and time of day.
    virtual DateTime now() = 0;
};

}  // namespace kov::cli
