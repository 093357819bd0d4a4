#include "tools/kovnet/options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace kov::kovnet {

namespace {

std::optional<std::uint8_t> hexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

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

// "N:REST" with N an argument number 1..20.
std::optional<std::pair<std::uint32_t, std::string_view>> parseArgumentPair(std::string_view text) {
    auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto argument = parseWord(text.substr(0, colon));
    if (!argument || *argument < 1 || *argument > 20) return std::nullopt;
    return std::pair{*argument, text.substr(colon + 1)};
}

}  // namespace

std::optional<std::uint32_t> parseWord(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (negative ? value > 0x80000000ull : value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(negative ? 0 - value : value);
}

std::optional<Options> parseOptions(const std::vector<std::string_view>& arguments, std::string& error) {
    Options options;
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (!argument.starts_with("--")) {
            positional.push_back(argument);
            continue;
        }
        std::string_view value;
        if (auto equals = argument.find('='); equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            error = "option " + std::string(argument) + " needs a value";
            return std::nullopt;
        }

        if (argument == "--host") {
            options.host = value;
        } else if (argument == "--port") {
            auto port = parseWord(value);
            if (!port || *port > 0xFFFF) {
                error = "bad port " + std::string(value);
                return std::nullopt;
            }
            options.port = static_cast<std::uint16_t>(*port);
        } else if (argument == "--user") {
            options.user = value;
        } else if (argument == "--password") {
            options.password = std::string(value);
        } else if (argument == "--hash") {
            options.hash = parseHash(value);
            if (!options.hash) {
                error = "a hash is 64 hexadecimal digits";
                return std::nullopt;
            }
        } else if (argument == "--kind") {
            auto kind = parseWord(value);
            if (!kind) {
                error = "bad kind " + std::string(value);
                return std::nullopt;
            }
            options.request.kind = *kind;
        } else if (argument == "--out") {
            auto pair = parseArgumentPair(value);
            auto size = pair ? parseWord(pair->second) : std::nullopt;
            if (!size) {
                error = "--out takes ARGUMENT:SIZE";
                return std::nullopt;
            }
            options.request.outputs.push_back({pair->first, *size, static_cast<std::uint32_t>(pair->first)});
        } else if (argument == "--text") {
            auto pair = parseArgumentPair(value);
            if (!pair) {
                error = "--text takes ARGUMENT:TEXT";
                return std::nullopt;
            }
            options.request.inputs.push_back({pair->first, netclient::textBuffer(pair->second)});
        } else {
            error = "unknown option " + std::string(argument);
            return std::nullopt;
        }
    }
    if (options.password && options.hash) {
        error = "give --password or --hash, not both";
        return std::nullopt;
    }

    if (positional.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    std::string_view command = positional.front();
    if (command == "login" && positional.size() == 1) {
        options.command = Command::Login;
    } else if (command == "ping" && positional.size() == 1) {
        options.command = Command::Ping;
    } else if (command == "raw" && positional.size() >= 2 && positional.size() <= 23) {
        options.command = Command::Raw;
        std::vector<std::uint32_t> words;
        for (std::size_t i = 1; i < positional.size(); ++i) {
            auto word = parseWord(positional[i]);
            if (!word) {
                error = "bad number " + std::string(positional[i]);
                return std::nullopt;
            }
            words.push_back(*word);
        }
        options.request.code = words[0];
        options.request.modifier = words.size() > 1 ? words[1] : 0;
        if (words.size() > 2) options.request.arguments.assign(words.begin() + 2, words.end());
    } else {
        error = "bad command line";
        return std::nullopt;
    }
    // A buffer stands in for an argument word, so the frame must carry that word.
    std::size_t highest = options.request.arguments.size();
    for (const auto& output : options.request.outputs) highest = std::max<std::size_t>(highest, output.argument);
    for (const auto& input : options.request.inputs) highest = std::max<std::size_t>(highest, input.argument);
    options.request.arguments.resize(highest, 0);
    return options;
}

std::string usage() {
    return "usage: kovnet [--host NAME] [--port N] [--user NAME] [--password TEXT | --hash HEX]\n"
           "              login | ping | raw CODE [MODIFIER [A1 ... A20]]\n"
           "raw options: --kind N, --out ARGUMENT:SIZE, --text ARGUMENT:TEXT\n";
}

}  // namespace kov::kovnet
