// Password guessing slowed down per address: after a few failed logins
// from one address its next attempts wait, longer after every further
// failure up to a cap, until a login from it succeeds or it has been quiet
// for a while. The table is bounded: the address heard from longest ago
// makes room for a new one.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace kov::net {

class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kFreeFailures = 3;
    static constexpr std::chrono::milliseconds kFirstDelay{1000};
    static constexpr std::chrono::milliseconds kLongestDelay{30'000};
    static constexpr std::chrono::minutes kForgetAfter{15};
    static constexpr std::size_t kMaxAddresses = 10'000;

    // How long a login from `address` waits before it is decided.
    std::chrono::milliseconds delayFor(std::uint32_t address, Clock::time_point now);
    // A refused login; true when it is the one that makes the address wait
    // (the delay is logged then, not at every attempt).
    bool failed(std::uint32_t address, Clock::time_point now);
    void succeeded(std::uint32_t address);

private:
    struct Record {
        int failures = 0;
        Clock::time_point last;
    };
    void makeRoom();

    std::mutex mutex_;
    std::unordered_map<std::uint32_t, Record> records_;
};

}  // namespace kov::net
