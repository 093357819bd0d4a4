// kovnet: a command-line node for the file server. See options.h for its
// command line and command_table.cpp for its commands.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string_view>
#include <vector>

#include "common/program_info.h"
#include "tools/kovnet/options.h"
#include "tools/kovnet/password.h"
#include "tools/kovnet/runner.h"

int main(int argc, char** argv) {
    using namespace kov::kovnet;
    // A server that goes away mid-request is a failed send, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    if (auto answered = kov::answerStandardRequest(argc, argv, "kovnet", usage())) return *answered;
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string error;
    auto options = parseOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "kovnet: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    if (!completePassword(*options, std::getenv(kPasswordVariable), STDIN_FILENO, stderr)) {
        std::fprintf(stderr, "kovnet: no password given\n");
        return 1;
    }
    return runProgram(*options, stdout, stderr);
}
