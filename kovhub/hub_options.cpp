/*
 * Turns the server's argument list into HubOptions, stopping at the first bad argument with a
 * message in `error`. The two flags only set a boolean, and every other option takes the next
 * argument as its value. The number options are driven by kNumberOptions: parseNumber checks the
 * text and the upper bound, the caller checks the lower bound, and setNumber stores the result.
 * Drive mappings are checked by parseDrive and kept in the order given.
 */
#include "kovhub/hub_options.h"

#include <charconv>

namespace kov::hub {
namespace {

// A whole decimal number within 0..`maximum`.
std::optional<unsigned> parseNumber(const std::string& text, unsigned maximum) {
    unsigned value = 0;
    // from_chars accepts no sign, space or leading '+', and it reports out_of_range when the
    // number does not fit in unsigned; the end check rejects trailing text such as "80x". For
    // example, "70000" against a maximum of 65535 fails the bound and gives nullopt.
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || text.empty() || value > maximum)
        return std::nullopt;
    return value;
}

// The options that take a number: name, largest value, what it is.
struct NumberOption {
    const char* name;
    unsigned minimum;
    unsigned maximum;
    const char* what;
};
// Only the upper bound goes to parseNumber; the caller checks the minimum. So "--max-connections
// 0" parses but is still refused.
constexpr NumberOption kNumberOptions[] = {
    {"--port", 0, 65535, "a port number"},
    {"--max-connections", 1, 1'000'000, "a number of connections (1..1000000)"},
    {"--login-time-limit", 1, 3600, "a number of seconds (1..3600)"},
};

// A linear search of the table, which has three entries; nullptr means the name is not a number
// option.
const NumberOption* numberOption(const std::string& name) {
    for (const NumberOption& option : kNumberOptions)
        if (name == option.name) return &option;
    return nullptr;
}

// Any name that is neither "--port" nor "--max-connections" lands in the last branch, so only
// names from kNumberOptions may be passed. The port cast cannot lose bits because its maximum is
// 65535.
void setNumber(HubOptions& options, const std::string& name, unsigned value) {
    if (name == "--port")
        options.listener.port = static_cast<std::uint16_t>(value);
    else if (name == "--max-connections")
        options.listener.maxConnections = value;
    else
        options.listener.loginTimeLimit = std::chrono::seconds(value);
}

// "X=/folder": a letter, "=", an absolute folder.
std::optional<std::pair<char, std::string>> parseDrive(const std::string& text) {
    // The size test keeps text[2] in range. "D=/" is the shortest accepted value and maps D to
    // "/".
    if (text.size() < 3 || text[1] != '=' || text[2] != '/') return std::nullopt;
    char letter = text[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
    // substr(2) keeps the leading slash and the letter keeps the case it was given: "d=/srv/share"
    // gives ('d', "/srv/share").
    return std::pair{letter, text.substr(2)};
}

}  // namespace

std::optional<HubOptions> parseHubOptions(const std::vector<std::string>& arguments, std::string& error) {
    HubOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Flags consume no value. Giving one twice just sets it again.
        if (option == "--headless" || option == "--help") {
            (option == "--headless" ? options.headless : options.help) = true;
            continue;
        }
        const NumberOption* number = numberOption(option);
        // Anything left here takes a value, so an unknown name is refused before the next argument
        // is used up.
        if (option != "--address" && option != "--drive" && number == nullptr) {
            error = "unknown option " + option;
            return std::nullopt;
        }
        // The option is the last argument, so there is no value to read.
        if (i + 1 == arguments.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        // The pre-increment uses the value up, so it is never read as an option. A value that
        // starts with "--" is still taken as the value.
        const std::string& value = arguments[++i];
        if (option == "--address") {
            options.listener.address = value;
        } else if (number != nullptr) {
            std::optional<unsigned> parsed = parseNumber(value, number->maximum);
            if (!parsed || *parsed < number->minimum) {
                error = std::string("not ") + number->what + ": " + value;
                return std::nullopt;
            }
            setNumber(options, option, *parsed);
        } else {
            std::optional<std::pair<char, std::string>> drive = parseDrive(value);
            if (!drive) {
                error = "not a drive mapping (X=/folder): " + value;
                return std::nullopt;
            }
            // Each mapping is appended: a letter given twice appears twice, in command-line order.
            options.drives.push_back(std::move(*drive));
        }
    }
    // Options that were not given keep the defaults of HubOptions and ListenerOptions.
    return options;
}

}  // namespace kov::hub
