#include "common/command_arguments.h"

#include <filesystem>
#include <system_error>

namespace kov {
namespace {

constexpr std::string_view kEndOfQualifiers = "--";
constexpr std::string_view kSubtreeComponent = "/...";

bool exists(const std::string& hostPath) {
    std::error_code error;
    return std::filesystem::exists(hostPath, error);
}

// The folder an argument names: the text before its last "/", without the
// subtree mark, and without trailing "/" (empty for the root).
std::string namedFolder(std::string_view argument) {
    std::string folder(argument.substr(0, argument.rfind('/')));
    for (std::size_t at; (at = folder.find(kSubtreeComponent)) != std::string::npos;) {
        std::size_t end = at + kSubtreeComponent.size();
        if (end != folder.size() && folder[end] != '/') break;  // a name such as "/...x" is no mark
        folder.erase(at, kSubtreeComponent.size());
    }
    while (folder.ends_with('/')) folder.pop_back();
    return folder;
}

}  // namespace

bool namesHostPath(std::string_view argument) {
    if (!argument.starts_with('/')) return false;
    if (exists(std::string(argument))) return true;
    std::string folder = namedFolder(argument);
    return !folder.empty() && exists(folder);
}

std::vector<CommandArgument> classifyCommandArguments(std::span<const std::string_view> arguments,
                                                      const DriveTable& drives) {
    std::vector<CommandArgument> result;
    bool qualifiersEnded = false;
    for (std::string_view argument : arguments) {
        if (!qualifiersEnded && argument == kEndOfQualifiers) {
            qualifiersEnded = true;
            continue;
        }
        CommandArgument classified{CommandArgument::Kind::FileSpecification, std::string(argument)};
        if (argument.starts_with('/')) {
            if (qualifiersEnded || namesHostPath(argument)) {
                // A path outside every drive stays as given; resolving it reports it.
                if (std::optional<std::string> form = drives.driveForm(argument)) classified.text = std::move(*form);
            } else {
                classified.kind = CommandArgument::Kind::Qualifier;
            }
        }
        result.push_back(std::move(classified));
    }
    return result;
}

}  // namespace kov
