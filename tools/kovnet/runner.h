// Running a parsed kovnet command line: scripts read in, the password
// hashed, one connection made and logged in, the commands run in order up
// to the first that fails.
#pragma once

#include <cstdio>

#include "common/status.h"
#include "tools/kovnet/options.h"

namespace kov::kovnet {

// Exit status 0 for success, else the status's low 8 bits, or 1 when those are 0.
int exitCode(Status status);

// Runs the options' commands, printing on `out` what they show and on
// `errors` why one failed ("kovnet: COMMAND: Status XXXXXXXX text").
// Returns the exit status; 1 for a failure that has no status (no
// connection, a lost connection, a script that cannot be read).
int runProgram(const Options& options, std::FILE* out, std::FILE* errors);

}  // namespace kov::kovnet
