/*
 * Splits a site address into host and port. A bracketed IPv6 host or a single colon divides the
 * two, and the Telnet or Kov-Term default port is filled in when none is given.
 */
#include "kovgc/session/site_address.h"

#include <charconv>

#include "kovgc/session/link_bytes.h"
#include "kovgc/session/link_status.h"

namespace kov {

namespace {

// "" or ":digits": the port (0 when missing); false for anything else.
bool parsePort(std::string_view text, unsigned& port) {
    port = 0;
    if (text.empty()) return true;
    if (text.front() != ':') return false;
    const std::string_view digits = text.substr(1);
    if (digits.empty()) return true;
    // from_chars must consume every digit, so ":23x" stops early and is rejected; 70000 fails the
    // 0xFFFF bound.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return error == std::errc() && end == digits.data() + digits.size() && port <= 0xFFFF;
}

}  // namespace

Status parseSiteAddress(std::string_view text, bool telnet, SiteAddress& out) {
    std::string_view host = text;
    std::string_view rest;
    if (!text.empty() && text.front() == '[') {
        // An unclosed "[" is rejected; "[::1]:23" gives host "::1" and rest ":23".
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return link::kBadArgument;
        host = text.substr(1, close - 1);
        rest = text.substr(close + 1);
    } else if (const std::size_t colon = text.find(':');
               colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
        // One colon parts host and port; more make an IPv6 address alone.
        host = text.substr(0, colon);
        rest = text.substr(colon);
    }
    unsigned port = 0;
    if (host.empty() || !parsePort(rest, port)) return link::kBadArgument;
    // A missing port, ":" alone and ":0" all come out as 0 here and take the default.
    if (port == 0) port = telnet ? link::kTelnetPort : link::kKovTermPort;
    out.host = std::string(host);
    out.port = static_cast<std::uint16_t>(port);
    return kSuccess;
}

}  // namespace kov
