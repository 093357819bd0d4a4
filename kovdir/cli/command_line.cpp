#include "kovdir/cli/command_line.h"

namespace kov::cli {
namespace {

bool hasBlank(std::string_view text) { return text.find_first_of(" \t") != std::string_view::npos; }

// Double quotes, or apostrophes when the text holds a double quote itself.
void appendQuoted(std::string& out, std::string_view text) {
    const char quote = text.find('"') == std::string_view::npos ? '"' : '\'';
    out.push_back(quote);
    out.append(text);
    out.push_back(quote);
}

}  // namespace

std::string joinCommandLine(std::string_view programName, std::span<const std::string_view> arguments) {
    const std::size_t slash = programName.rfind('/');
    std::string text(slash == std::string_view::npos ? programName : programName.substr(slash + 1));
    for (std::string_view argument : arguments) {
        text.push_back(' ');
        if (!hasBlank(argument)) {
            text.append(argument);
            continue;
        }
        const std::size_t valueStart = argument.starts_with('/') ? argument.find_first_of("=:") : 0;
        if (valueStart == std::string_view::npos) {
            text.append(argument);  // a qualifier word cannot hold a blank; the parser will say so
            continue;
        }
        const std::size_t split = argument.starts_with('/') ? valueStart + 1 : 0;
        text.append(argument.substr(0, split));
        appendQuoted(text, argument.substr(split));
    }
    return text;
}

}  // namespace kov::cli
