#include "kovhub/hub_options.h"

#include <charconv>

namespace kov::hub {
namespace {

std::optional<std::uint16_t> parsePort(const std::string& text) {
    unsigned value = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || text.empty() || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// "X=/folder": a letter, "=", an absolute folder.
std::optional<std::pair<char, std::string>> parseDrive(const std::string& text) {
    if (text.size() < 3 || text[1] != '=' || text[2] != '/') return std::nullopt;
    char letter = text[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
    return std::pair{letter, text.substr(2)};
}

}  // namespace

std::optional<HubOptions> parseHubOptions(const std::vector<std::string>& arguments, std::string& error) {
    HubOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--headless" || option == "--help") {
            (option == "--headless" ? options.headless : options.help) = true;
            continue;
        }
        if (option != "--address" && option != "--port" && option != "--drive") {
            error = "unknown option " + option;
            return std::nullopt;
        }
        if (i + 1 == arguments.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        if (option == "--address") {
            options.listener.address = value;
        } else if (option == "--port") {
            std::optional<std::uint16_t> port = parsePort(value);
            if (!port) {
                error = "not a port number: " + value;
                return std::nullopt;
            }
            options.listener.port = *port;
        } else {
            std::optional<std::pair<char, std::string>> drive = parseDrive(value);
            if (!drive) {
                error = "not a drive mapping (X=/folder): " + value;
                return std::nullopt;
            }
            options.drives.push_back(std::move(*drive));
        }
    }
    return options;
}

}  // namespace kov::hub
