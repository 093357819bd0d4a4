/*
 * Turns the configured listen name into an IPv4 address. "any" gives a default Ipv4Address and a
 * dotted quad is parsed. Text that looks like an address but does not parse is refused, and
 * anything else goes to a HostResolver with retries. The system resolver asks getaddrinfo for IPv4
 * stream addresses and takes the first result.
 */
#include "kovhub/net/listen_address.h"

#include <netdb.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

namespace kov::net {

namespace {

bool isAny(std::string_view name) {
    constexpr std::string_view kAny = "any";
    // The sizes are compared first because std::equal with three iterators reads name.size()
    // characters of kAny. Input is lower-cased against the lower-case literal, so "ANY" and "Any"
    // both match.
    return name.size() == kAny.size() && std::equal(name.begin(), name.end(), kAny.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

class SystemResolver final : public HostResolver {
public:
    std::optional<Ipv4Address> resolve(const std::string& name) override {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // A nonzero return or an empty list counts as a failed lookup; only the first entry found
        // is used.
        if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
        Ipv4Address address{};
        const auto* internet = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        std::memcpy(address.data(), &internet->sin_addr, address.size());
        ::freeaddrinfo(found);
        return address;
    }
    void pause(std::chrono::seconds duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace

HostResolver& systemResolver() {
    static SystemResolver resolver;
    return resolver;
}

std::optional<Ipv4Address> listenAddress(std::string_view name, HostResolver& resolver) {
    if (isAny(name)) return Ipv4Address{};
    if (auto address = parseDottedQuad(name)) return address;
    if (looksLikeAddress(name)) return std::nullopt;  // a bad address, not a name to look up
    const std::string host(name);
    for (int attempt = 1; attempt <= kResolveTries; ++attempt) {
        if (auto address = resolver.resolve(host)) return address;
        // With three tries the order is: resolve, pause 5 s, resolve, pause 5 s, resolve. A name
        // that never resolves costs about 10 s before nullopt.
        if (attempt < kResolveTries) resolver.pause(kResolvePause);
    }
    return std::nullopt;
}

}  // namespace kov::net
