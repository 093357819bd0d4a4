// A site's address: a host name, dotted quad or IPv6 address, optionally
// followed by ":" and a decimal port. An IPv6 address with a port is written
// in brackets ("[::1]:23"); without one the brackets may be left off ("::1").
// A missing or zero port is the mode's default: 23 for Telnet, 3 for Kov-Term.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

namespace kov {

struct SiteAddress {
    std::string host;
    std::uint16_t port = 0;
};

// Fails with link::kBadArgument for an empty host, an unclosed bracket,
// text after the closing bracket other than ":port", or a port that is not a
// decimal number below 65536.
Status parseSiteAddress(std::string_view text, bool telnet, SiteAddress& out);

}  // namespace kov
