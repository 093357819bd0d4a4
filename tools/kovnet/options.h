// The command line of kovnet:
//   kovnet [--host NAME] [--port N] [--user NAME] [--password TEXT | --hash HEX]
//          COMMAND [WORDS] [; COMMAND [WORDS]]...
// Without --password or --hash the password comes from KOVNET_PASSWORD, or
// is asked for on a terminal when --user names a user (password.h).
// The connection options come first; then one or more commands, separated
// by ";" words, all run on one connection in order (so that a channel
// opened by one is there for the next). The commands are in the table of
// command_table.cpp; "script FILE" reads more of them from a file.
// Numbers may be decimal, 0x-hexadecimal or negative (taken as 32-bit words).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kovnet/invocation.h"
#include "tools/kovnetclient/frames.h"

namespace kov::kovnet {

inline constexpr std::uint16_t kDefaultPort = 2;

struct Options {
    std::string host = "127.0.0.1";
    std::uint16_t port = kDefaultPort;
    std::string user;
    std::optional<std::string> password;          // hashed before the login; none: empty
    std::optional<netclient::PasswordHash> hash;  // given as is
    std::vector<Invocation> commands;
};

// The options, or nullopt with a message in `error`.
std::optional<Options> parseOptions(const std::vector<std::string_view>& arguments, std::string& error);

// Words split into commands at ";" words, each checked against the command
// table. Used for the command line and for each script.
std::optional<std::vector<Invocation>> parseCommands(std::span<const std::string> words, std::string& error);

std::string usage();

}  // namespace kov::kovnet
