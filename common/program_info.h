// What every program of the suite answers to --help and --version, before it
// looks at the rest of its command line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kov {

// The suite's version, set once in the top-level CMakeLists.txt.
std::string_view suiteVersion();

// "kovdir (Kov suite) 1.0.0" and a line end.
std::string versionText(std::string_view program);

enum class StandardRequest { None, Help, Version };

// --help (or -h) or --version among the arguments after the program name and
// before a "--"; the first one wins.
StandardRequest standardRequest(std::span<char* const> arguments);

// Prints the help or the version on standard output when the command line
// asks for one: the exit status (0, or 1 when the output failed), else
// nullopt and the program goes on.
std::optional<int> answerStandardRequest(int argc, char** argv, std::string_view program, std::string_view help);

}  // namespace kov
