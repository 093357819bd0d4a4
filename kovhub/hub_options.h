// The command line of the server:
//   kovhub [--headless] [--address A] [--port N] [--drive X=FOLDER]...
// --headless: no notification-area icon, the events echoed on standard
//             error; without it the icon is shown when the desktop has a
//             notification area, and the server runs headless otherwise.
// --address: "any" (the default), a dotted quad or a host name.
// --port: 0..65535, default 2 (0: any free port, printed at start).
// --drive: maps a drive letter to an absolute host folder; C: is "/" unless
//          mapped here.
// --max-connections: connections served at once, default 1000.
// --login-time-limit: seconds a node has for its login, default 30.
// --help: the usage on standard output.
// The administration options (--list-accounts ...) make a command line of
// their own; see kovhub/ui/admin_commands.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kovhub/net/server.h"

namespace kov::hub {

struct HubOptions {
    bool headless = false;
    bool help = false;
    net::ListenerOptions listener;
    std::vector<std::pair<char, std::string>> drives;
};

// The options, or nullopt with a message in `error`.
std::optional<HubOptions> parseHubOptions(const std::vector<std::string>& arguments, std::string& error);

inline constexpr char kHubUsage[] =
    "usage: kovhub [--headless] [--address A] [--port N] [--drive X=FOLDER]... [--max-connections N]\n"
    "              [--login-time-limit SECONDS]\n";
// One line per option, for the program's help text.
inline constexpr char kHubOptionHelp[] =
    "  --headless                 no notification-area icon; events on standard error\n"
    "  --address A                listen on A: any (the default), a dotted quad or a host name\n"
    "  --port N                   TCP port, default 2 (0: any free port)\n"
    "  --drive X=FOLDER           drive letter X is the host folder FOLDER (C: is / unless mapped)\n"
    "  --max-connections N        serve at most N connections at once (default 1000)\n"
    "  --login-time-limit S       close a connection that has not logged in after S seconds (default 30)\n"
    "  --help                     this text\n"
    "  --version                  the version\n";

}  // namespace kov::hub
