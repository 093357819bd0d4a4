// Building the command text from a program's arguments. The parser reads one
// text in the command language; a POSIX program receives its words already
// split and unquoted, so they are joined again here.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kov::cli {

// The command word (the program name after its last "/", so that the path
// is not taken for qualifiers) followed by each argument after a blank. An
// argument holding a blank or a tab is put back between double quotes; for
// a qualifier ("/NAME=value") only its value is.
std::string joinCommandLine(std::string_view programName, std::span<const std::string_view> arguments);

}  // namespace kov::cli
