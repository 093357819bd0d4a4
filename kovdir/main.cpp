// kovdir: the console directory lister.
#include <unistd.h>

#include <string_view>
#include <vector>

#include "common/command_arguments.h"
#include "common/drive_table.h"
#include "common/program_info.h"
#include "kovdir/lister/console_posix.h"
#include "kovdir/lister/program.h"
#include "kovdir/lister/scan.h"
#include "kovdir/usage.h"

int main(int argc, char** argv) {
    using namespace kov::lister;
    // When the arguments are a standard request such as help, the process ends with the returned
    // status before any console is set up.
    if (auto answered = kov::answerStandardRequest(argc, argv, "kovdir", kKovdirHelp)) return *answered;
    PosixConsole console(STDOUT_FILENO, STDIN_FILENO);
    PosixCommandInput input(console, STDIN_FILENO);
    LocalClock clock;
    const kov::DriveTable drives;

    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const std::vector<kov::CommandArgument> sorted = kov::classifyCommandArguments(arguments, drives);
    // An unnamed current directory arrives here as an empty text, which makes the command text
    // "dir " alone.
    const std::string text = commandTextFor("kovdir", sorted, currentDirectoryInDriveForm(drives));
    ProgramServices services{console, input, clock, drives};
    // Only success gives exit status 0. Any other status gives its low 8 bits, or 1 when those
    // bits are 0.
    return exitStatusFor(runKovdir(text, services));
}
