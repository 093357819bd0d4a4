// The command line of kovhub:
//   kovhub [--headless] [--address A] [--port N] [--drive X=FOLDER]...
// --address: "any" (the default), a dotted quad or a host name.
// --port: 0..65535, default 2 (0: any free port, printed at start).
// --drive: maps a drive letter to an absolute host folder; C: is "/" unless
//          mapped here.
// Without --headless the server runs headless all the same: it has no
// window yet.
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
    net::ListenerOptions listener;
    std::vector<std::pair<char, std::string>> drives;
};

// The options, or nullopt with a message in `error`.
std::optional<HubOptions> parseHubOptions(const std::vector<std::string>& arguments, std::string& error);

inline constexpr char kHubUsage[] =
    "usage: kovhub [--headless] [--address A] [--port N] [--drive X=FOLDER]...\n";

}  // namespace kov::hub
