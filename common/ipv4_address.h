// IPv4 addresses: the dotted-quad text that users type and the two forms the
// programs hold (octets first to last, and the socket layer's 32-bit value).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kov {

using Ipv4Address = std::array<std::uint8_t, 4>;  // first octet first

// Exactly four decimal numbers 0..255 separated by dots, and nothing else: no
// blanks, signs or empty parts. A number with a leading zero ("01", "010") is
// refused, because other tools read such a part as octal ("010" is 8 to
// inet_aton) and the same text must not name two hosts; "0" alone is fine.
std::optional<Ipv4Address> parseDottedQuad(std::string_view text);

// The address as the socket layer holds it, read as a number: first octet in
// the lowest byte (a + b*256 + c*65536 + d*16777216).
constexpr std::uint32_t socketOrder(const Ipv4Address& address) {
    return static_cast<std::uint32_t>(address[0]) | static_cast<std::uint32_t>(address[1]) << 8 |
           static_cast<std::uint32_t>(address[2]) << 16 | static_cast<std::uint32_t>(address[3]) << 24;
}

// Whether `text` is written like an address: digits and dots only. Such a
// text that parseDottedQuad refuses ("1.2.3", "010.0.0.1") is a bad address,
// never a host name to look up: the system's resolver would read it in its
// own way (as 1.2.0.3, as 8.0.0.1), and no host name is digits alone.
bool looksLikeAddress(std::string_view text);

// parseDottedQuad in socket order.
std::optional<std::uint32_t> parseDottedQuadValue(std::string_view text);

// A socket-order value as "a.b.c.d", lowest byte first.
std::string formatDottedQuad(std::uint32_t value);

}  // namespace kov
