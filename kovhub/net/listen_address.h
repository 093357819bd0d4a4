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

#include "common/ipv4_address.h"

namespace kov::net {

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

// The address to bind, or nullopt when a host name cannot be resolved (the
// listener then fails rather than opening every interface in its place).
std::optional<Ipv4Address> listenAddress(std::string_view name, HostResolver& resolver);

}  // namespace kov::net
