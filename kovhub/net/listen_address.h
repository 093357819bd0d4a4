// Which local address the listener binds: "any" (in any letter case) for all
// of them, a dotted quad as given, else a host name asked of the resolver up
// to three times with a pause after each failure but the last.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kov::net {

using Ipv4Address = std::array<std::uint8_t, 4>;  // first octet first

inline constexpr int kResolveTries = 3;
inline constexpr std::chrono::seconds kResolvePause{5};

class HostResolver {
public:
    virtual ~HostResolver() = default;
    virtual std::optional<Ipv4Address> resolve(const std::string& name) = 0;
    virtual void pause(std::chrono::seconds duration) = 0;
};

// The system's resolver and a real sleep.
HostResolver& systemResolver();

// Four decimal numbers 0..255 separated by dots and nothing else.
std::optional<Ipv4Address> parseDottedQuad(std::string_view text);

// The address to bind, or nullopt when a host name cannot be resolved (the
// listener then fails rather than opening every interface in its place).
std::optional<Ipv4Address> listenAddress(std::string_view name, HostResolver& resolver);

// The address as the socket layer holds it, read as a number: first octet in
// the lowest byte. This is the form the login decision compares.
constexpr std::uint32_t socketOrder(const Ipv4Address& address) {
    return static_cast<std::uint32_t>(address[0]) | static_cast<std::uint32_t>(address[1]) << 8 |
           static_cast<std::uint32_t>(address[2]) << 16 | static_cast<std::uint32_t>(address[3]) << 24;
}

}  // namespace kov::net
