#include "kovgc/session/site_address.h"

#include <charconv>

#include "kovgc/session/link_bytes.h"
#include "kovgc/session/link_status.h"

namespace kov {

Status parseSiteAddress(std::string_view text, bool telnet, SiteAddress& out) {
    std::string_view host = text;
    unsigned port = 0;
    if (std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        std::string_view digits = text.substr(colon + 1);
        if (!digits.empty()) {
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
            if (error != std::errc() || end != digits.data() + digits.size() || port > 0xFFFF)
                return link::kBadArgument;
        }
    }
    if (host.empty()) return link::kBadArgument;
    if (port == 0) port = telnet ? link::kTelnetPort : link::kKovTermPort;
    out.host = std::string(host);
    out.port = static_cast<std::uint16_t>(port);
    return kSuccess;
}

}  // namespace kov
