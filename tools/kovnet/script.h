// kovnet scripts: commands written one or more a line (separated by ";"
// words), words split at blanks, a word in double quotes kept whole (so a
// name may hold blanks), "#" at the start of a word beginning a comment.
// Backslashes are plain characters: they are the separators of names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kovnet/invocation.h"

namespace kov::kovnet {

// The words of one line; nullopt when a quote is not closed.
std::optional<std::vector<std::string>> scriptLineWords(std::string_view line);

// The commands of a whole script, or nullopt with "line N: ..." in `error`.
// A script may not start another script.
std::optional<std::vector<Invocation>> parseScript(std::string_view text, std::string& error);

// Puts the commands of each "script FILE" in its place ("-" reads standard
// input); nullopt with a message in `error` when a file cannot be read or
// holds a bad command.
std::optional<std::vector<Invocation>> expandScripts(const std::vector<Invocation>& commands, std::string& error);

}  // namespace kov::kovnet
