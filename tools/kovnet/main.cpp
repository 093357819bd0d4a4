// kovnet: a command-line node for the file server. See options.h for its
// command line and command_table.cpp for its commands.
#include <csignal>
#include <cstdio>
#include <string_view>
#include <vector>

#include "tools/kovnet/options.h"
#include "tools/kovnet/runner.h"

int main(int argc, char** argv) {
    using namespace kov::kovnet;
    // A server that goes away mid-request is a failed send, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    std::string error;
    auto options = parseOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "kovnet: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    return runProgram(*options, stdout, stderr);
}
