// The command line of kovnet:
//   kovnet [--host NAME] [--port N] [--user NAME] [--password TEXT | --hash HEX]
//          COMMAND [ARGUMENTS]
// Commands: "login" (log in and show the answer), "ping" (log in and send one
// request the server does not serve; its answer proves the server is serving),
// "raw CODE [MODIFIER [A1 ... A20]]" with --kind N, --out N:SIZE (an output
// buffer for argument N) and --text N:TEXT (a text for argument N).
// Numbers may be decimal, 0x-hexadecimal or negative (taken as 32-bit words).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kovnetclient/frames.h"

namespace kov::kovnet {

inline constexpr std::uint16_t kDefaultPort = 2;

enum class Command { Login, Ping, Raw };

struct Options {
    std::string host = "127.0.0.1";
    std::uint16_t port = kDefaultPort;
    std::string user;
    std::optional<std::string> password;        // hashed before the login
    std::optional<netclient::PasswordHash> hash;  // given as is
    Command command = Command::Login;
    netclient::Request request;  // for "raw"
};

// The options, or nullopt with a message in `error`.
std::optional<Options> parseOptions(const std::vector<std::string_view>& arguments, std::string& error);

// A 32-bit word: decimal, 0x-hexadecimal, or a negative decimal.
std::optional<std::uint32_t> parseWord(std::string_view text);

std::string usage();

}  // namespace kov::kovnet
