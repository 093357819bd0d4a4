// IPv4 addresses as the socket layer holds them (first octet in the lowest
// byte) and their dotted-quad text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kov::hub {

// "a.b.c.d" with four decimal numbers 0..255 (blanks around the whole text
// are allowed) gives a + b*256 + c*65536 + d*16777216; anything else nullopt.
std::optional<std::uint32_t> parseDottedQuad(std::string_view text);

// The address as "%d.%d.%d.%d", lowest byte first.
std::string formatDottedQuad(std::uint32_t address);

}  // namespace kov::hub
