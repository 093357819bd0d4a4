/*
 * Answers --help and --version for every program of the suite. standardRequest scans the arguments
 * from left to right and returns at the first match. answerStandardRequest skips the program name,
 * prints either the help text or versionText's line to standard output, and turns the outcome of
 * that write into an exit status.
 */
#include "common/program_info.h"

#include <cstdio>

namespace kov {

std::string_view suiteVersion() { return KOV_VERSION; }

std::string versionText(std::string_view program) {
    return std::string(program) + " (Kov suite) " + std::string(suiteVersion()) + "\n";
}

StandardRequest standardRequest(std::span<char* const> arguments) {
    for (const char* argument : arguments) {
        const std::string_view text = argument;
        // Arguments after "--" are operands, so a later "--help" there is not a request.
        if (text == "--") break;
        if (text == "--help" || text == "-h") return StandardRequest::Help;
        if (text == "--version") return StandardRequest::Version;
    }
    return StandardRequest::None;
}

std::optional<int> answerStandardRequest(int argc, char** argv, std::string_view program, std::string_view help) {
    // With argc 0 the span starts and ends at argv, so it is empty and does not reach past the
    // array.
    const StandardRequest request = standardRequest({argv + (argc > 0 ? 1 : 0), argv + argc});
    if (request == StandardRequest::None) return std::nullopt;
    const std::string text = request == StandardRequest::Help ? std::string(help) : versionText(program);
    // A short write and a failed flush both count as failure, since output buffered in stdout may
    // only fail when flushed.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

}  // namespace kov
