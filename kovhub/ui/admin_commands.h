// Administration without a desktop: the options that list and change the
// accounts, the trusted addresses and the settings in the data directory's
// files. Each goes through the same page functions as the property sheet, so
// it follows the same rules, gives the same messages and writes the same
// files (KOVUAF.WIN, KovNet.cfg). A server that is running reads the files
// when it starts.
#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>

#include "common/status.h"
#include "kovhub/ui/control_messages.h"
#include "kovhub/ui/server_handle.h"

namespace kov::hub {

struct AdminIo {
    ServerFiles files;
    std::ostream& out;  // listings and confirmations
    std::ostream& err;  // failures
    // Asks for the password of --add-account.
    std::function<control::Outcome(std::string& password)> readPassword;
};

// Standard output, standard error, and the password from standard input
// (asked twice without echo on a terminal).
AdminIo consoleAdminIo(ServerFiles files);

// True when the arguments (without the program name) name an administration
// option, which makes the whole command line an administration command.
bool isAdminCommandLine(std::span<const std::string> arguments);

// Runs the command and prints its outcome ("kovhub: <message> (status
// XXXXXXXX)" on failure); returns the process's exit status.
int runAdminCommand(std::span<const std::string> arguments, AdminIo& io);

// The command itself, for callers that print on their own.
control::Outcome executeAdminCommand(std::span<const std::string> arguments, AdminIo& io);

// 0 for success, else the status's low 8 bits, or 1 when those are 0.
int exitStatusOf(Status status);

// One line per option, for the program's help text.
const char* adminUsage();

}  // namespace kov::hub
