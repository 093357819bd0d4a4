// The terminal client's command line: with no arguments it opens "Kov Sites";
// `kovgc HOST[:PORT] [--telnet [--utf8 [--geometry COLSxROWS]]]` connects to
// that host at start instead;
// `kovgc --help` explains this.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "kovgc/session/connection_posix.h"

namespace kov {

inline constexpr const char* kStartUsage =
    "Usage: kovgc [HOST[:PORT] [--telnet [--utf8 [--geometry COLSxROWS]]]]\n"
    "\n"
    "Kov-Term, the terminal client for Kov-32 hosts.\n"
    "\n"
    "  (no arguments)  open the site list \"Kov Sites\" and connect from there\n"
    "  HOST[:PORT]     connect to HOST at start, in Kov-Term mode (default port 3);\n"
    "                  an IPv6 address with a port goes in brackets: [::1]:23\n"
    "  --telnet        connect in Telnet mode instead (default port 23)\n"
    "  --utf8          the host is an ordinary UTF-8 Telnet host, not a Kov-32\n"
    "                  (implies --telnet)\n"
    "  --geometry COLSxROWS\n"
    "                  the UTF-8 host's screen has that many columns and rows\n"
    "                  (at most 300 x 30), and the window is sized to fit it;\n"
    "                  without it the screen follows the window\n"
    "  --help          show this text\n"
    "  --version       show the version\n";

struct StartOptions {
    bool help = false;
    std::optional<ConnectRequest> connect;
    std::string error;  // non-empty when the command line is wrong
};

// The arguments after the program name.
StartOptions parseStartOptions(std::span<const std::string> arguments);

}  // namespace kov
