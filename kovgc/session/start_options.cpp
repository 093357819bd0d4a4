/*
 * Turns the arguments into StartOptions in two stages. The loop sorts each argument into a flag or
 * the host and stops at the first error. The collected flags are then checked against each other
 * and the host is validated before a ConnectRequest is built. No arguments at all yields neither
 * connect nor error.
 */
#include "kovgc/session/start_options.h"

#include "kovgc/session/grid_text.h"
#include "kovgc/session/site_address.h"

namespace kov {

StartOptions parseStartOptions(std::span<const std::string> arguments) {
    StartOptions options;
    std::optional<std::string> address;
    bool telnet = false;
    bool utf8 = false;
    std::optional<std::string> geometry;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--telnet") {
            telnet = true;
        } else if (argument == "--utf8") {
            utf8 = true;
        } else if (argument.starts_with("--geometry=")) {
            geometry = argument.substr(std::string_view("--geometry=").size());
        } else if (argument == "--geometry") {
            // The separate form consumes the next argument with ++i, even one that starts with
            // '-'.
            if (i + 1 == arguments.size()) options.error = "--geometry needs COLSxROWS";
            else geometry = arguments[++i];
        } else if (!argument.empty() && argument.front() == '-') {
            options.error = "unknown option " + argument;
        } else if (address) {
            options.error = "only one host may be given";
        } else {
            address = argument;
        }
        // The first error ends parsing, so later arguments are never looked at.
        if (!options.error.empty()) return options;
    }
    // Help wins over any later flag check: "--help --geometry 1x1" returns help without an error.
    if (options.help) return options;
    if (!address) {
        if (telnet || utf8 || geometry)
            options.error = std::string(geometry ? "--geometry" : utf8 ? "--utf8" : "--telnet") + " needs a host";
        return options;
    }
    std::optional<gc::ScreenSize> grid;
    if (geometry) {
        // A Kov-32 host addresses its own 25 x 80 screen.
        if (!utf8) {
            options.error = "--geometry is for a UTF-8 host (--utf8)";
            return options;
        }
        grid = parseGrid(*geometry);
        if (!grid) {
            options.error = "not a grid of at most 300 columns and 30 rows: " + *geometry;
            return options;
        }
    }
    // A UTF-8 host is always a Telnet one.
    telnet = telnet || utf8;
    SiteAddress parsed;
    // Parsed only to reject a bad address, with telnet already widened by utf8 so the mode's rules
    // apply; the request keeps the text exactly as given.
    if (parseSiteAddress(*address, telnet, parsed) != kSuccess) {
        options.error = "not a host address: " + *address;
        return options;
    }
    options.connect = ConnectRequest{*address, *address, telnet,
                                     utf8 ? gc::HostProfile::Utf8 : gc::HostProfile::Kov32, {}, grid};
    return options;
}

}  // namespace kov
