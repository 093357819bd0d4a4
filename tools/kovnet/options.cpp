/*
 * Parses the kovnet command line in two stages. Leading arguments that begin with '-' are
 * connection options, given as --name=value or --name value, and are stored into Options. The
 * remaining words are split into commands at ";" words, and each command is checked by
 * parseInvocation against the command table. Any error stops the parse, returning nullopt with a
 * message in `error`. usage builds its command list from the same table, so the help always
 * matches it.
 */
#include "tools/kovnet/options.h"

#include <algorithm>
#include <array>

#include "tools/kovnet/command_table.h"

namespace kov::kovnet {

namespace {

std::optional<std::uint8_t> hexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

// Reads two digits per byte, high digit first, so "a5" becomes 0xA5. Letters of either case are
// accepted, and any other character, or any other length, gives nullopt.
std::optional<netclient::PasswordHash> parseHash(std::string_view text) {
    netclient::PasswordHash hash{};
    if (text.size() != 2 * hash.size()) return std::nullopt;
    for (std::size_t i = 0; i < hash.size(); ++i) {
        auto high = hexDigit(text[2 * i]);
        auto low = hexDigit(text[2 * i + 1]);
        if (!high || !low) return std::nullopt;
        hash[i] = static_cast<std::uint8_t>(*high << 4 | *low);
    }
    return hash;
}

// The connection options; each takes a value.
constexpr std::array<std::string_view, 5> kConnectionOptions = {"--host", "--port", "--user", "--password", "--hash"};

// A linear search over the five names of kConnectionOptions.
bool isConnectionOption(std::string_view name) {
    return std::find(kConnectionOptions.begin(), kConnectionOptions.end(), name) != kConnectionOptions.end();
}

// One connection option and its value; false with a message in `error`.
bool takeConnectionOption(Options& options, std::string_view name, std::string_view value, std::string& error) {
    // Only names that passed isConnectionOption arrive here. A repeated option overwrites the
    // earlier value.
    if (name == "--host") {
        options.host = value;
    } else if (name == "--port") {
        // Any parseWord form is taken and then limited to 16 bits. "0x1F90" gives 8080, while "-1"
        // becomes 0xFFFFFFFF and is refused.
        auto port = parseWord(value);
        if (!port || *port > 0xFFFF) {
            error = "bad port " + std::string(value);
            return false;
        }
        options.port = static_cast<std::uint16_t>(*port);
    } else if (name == "--user") {
        options.user = value;
    } else if (name == "--password") {
        options.password = std::string(value);
    } else if (name == "--hash") {
        // Both --password and --hash may be stored here; refusing the pair is left until after the
        // loop, since either may come first.
        options.hash = parseHash(value);
        if (!options.hash) {
            error = "a hash is 64 hexadecimal digits";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<Invocation>> parseCommands(std::span<const std::string> words, std::string& error) {
    std::vector<Invocation> commands;
    std::size_t start = 0;
    // The loop runs one step past the end, so the last group is parsed without a closing ";".
    for (std::size_t i = 0; i <= words.size(); ++i) {
        if (i < words.size() && words[i] != ";") continue;
        // Empty groups are skipped, so "a x ; ; b ;" gives two commands, [a x] and [b].
        if (i > start) {
            auto invocation = parseInvocation(words.subspan(start, i - start), error);
            if (!invocation) return std::nullopt;
            commands.push_back(std::move(*invocation));
        }
        start = i + 1;
    }
    return commands;
}

std::optional<Options> parseOptions(const std::vector<std::string_view>& arguments, std::string& error) {
    Options options;
    std::size_t i = 0;
    // Options end at the first argument not beginning with '-'. After that, words with '-' belong
    // to the commands.
    for (; i < arguments.size() && arguments[i].starts_with("-"); ++i) {
        std::string_view name = arguments[i];
        std::string_view value;
        // Only the first '=' splits, so "--password=a=b" gives the password "a=b".
        const std::size_t equals = name.find('=');
        if (equals != std::string_view::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // Named before its value is looked for: "--verbose" at the end is
        // an unknown option, not one that lacks a value.
        if (!isConnectionOption(name)) {
            error = "unknown option " + std::string(name);
            return std::nullopt;
        }
        if (equals == std::string_view::npos) {
            if (i + 1 == arguments.size()) {
                error = "option " + std::string(name) + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as the value even if it begins with '-', as in
            // "--password -x".
            value = arguments[++i];
        }
        if (!takeConnectionOption(options, name, value, error)) return std::nullopt;
    }
    if (options.password && options.hash) {
        error = "give --password or --hash, not both";
        return std::nullopt;
    }

    // Copied into strings because parseCommands takes a span of std::string.
    const std::vector<std::string> words(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
    auto commands = parseCommands(words, error);
    if (!commands) return std::nullopt;
    // Words made only of ";" leave no command and are refused like an empty command line.
    if (commands->empty()) {
        error = "no command given";
        return std::nullopt;
    }
    options.commands = std::move(*commands);
    return options;
}

std::string usage() {
    std::string text =
        "usage: kovnet [--host NAME] [--port N] [--user NAME] [--password TEXT | --hash HEX]\n"
        "              COMMAND [WORDS] [\\; COMMAND [WORDS]]...\n"
        "       kovnet --help | --version\n"
        "The host is 127.0.0.1 and the port 2 unless given. Without --password or\n"
        "--hash the password is the value of KOVNET_PASSWORD, else kovnet asks for\n"
        "it on a terminal when --user names a user (--password shows it to ps).\n"
        "commands:\n";
    for (const CommandSpec& spec : commandTable()) {
        text += "  ";
        text += spec.name;
        text += ' ';
        text += spec.synopsis;
        text += '\n';
    }
    return text;
}

}  // namespace kov::kovnet
