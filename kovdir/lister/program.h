// kovdir from command text to exit status: parse the command line against
// the lister's tables, process the options, scan, list, report.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/command_arguments.h"
#include "common/drive_table.h"
#include "common/status.h"
#include "kovdir/cli/environment.h"
#include "kovdir/lister/console.h"

namespace kov::lister {

struct ProgramServices {
    Console& console;      // listing, messages, PAUSE keys
    cli::Console& input;   // the parser's prompt line
    cli::Clock& clock;     // "now" for date words and NEW
    const DriveTable& drives;
};

// The command text for the program's arguments, sorted into qualifiers and
// file specifications (host paths already in drive form). Without arguments
// it is "dir " and the current directory's entries ("C:\home\user\*.*"), or
// "dir " alone when the current directory has no name (an empty text).
// Several file specifications make one list, as if separated by commas.
std::string commandTextFor(std::string_view programName, std::span<const CommandArgument> arguments,
                           std::string_view currentDirectory);

// Runs the command text; every message has been printed when it returns.
Status runKovdir(std::string_view commandText, ProgramServices& services);

// The process exit status of a final status: 0 only for success, else its
// low 8 bits, or 1 when those are 0. The printed message carries the whole status.
int exitStatusFor(Status status);

}  // namespace kov::lister
