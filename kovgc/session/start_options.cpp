#include "kovgc/session/start_options.h"

#include "kovgc/session/site_address.h"

namespace kov {

StartOptions parseStartOptions(std::span<const std::string> arguments) {
    StartOptions options;
    std::optional<std::string> address;
    bool telnet = false;
    bool utf8 = false;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--telnet") {
            telnet = true;
        } else if (argument == "--utf8") {
            utf8 = true;
        } else if (!argument.empty() && argument.front() == '-') {
            options.error = "unknown option " + argument;
        } else if (address) {
            options.error = "only one host may be given";
        } else {
            address = argument;
        }
        if (!options.error.empty()) return options;
    }
    if (options.help) return options;
    if (!address) {
        if (telnet || utf8) options.error = std::string(utf8 ? "--utf8" : "--telnet") + " needs a host";
        return options;
    }
    // A UTF-8 host is always a Telnet one.
    telnet = telnet || utf8;
    SiteAddress parsed;
    if (parseSiteAddress(*address, telnet, parsed) != kSuccess) {
        options.error = "not a host address: " + *address;
        return options;
    }
    options.connect = ConnectRequest{*address, *address, telnet,
                                     utf8 ? gc::HostProfile::Utf8 : gc::HostProfile::Kov32};
    return options;
}

}  // namespace kov
