/*
 * Keeps a failure count and last-failure time per address under one mutex: delayFor reads a
 * record, failed raises it, and succeeded removes it.
 */
#include "kovhub/net/login_throttle.h"

#include <algorithm>

namespace kov::net {

std::chrono::milliseconds LoginThrottle::delayFor(std::uint32_t address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto found = records_.find(address);
    if (found == records_.end()) return {};
    // A record quiet for more than 15 minutes is dropped on read, so that address no longer waits.
    if (now - found->second.last > kForgetAfter) {
        records_.erase(found);
        return {};
    }
    const int beyond = found->second.failures - kFreeFailures;
    if (beyond <= 0) return {};
    // 1, 2, 4, ... seconds, up to the cap.
    const int doublings = std::min(beyond - 1, 16);
    return std::min(kFirstDelay * (1 << doublings), kLongestDelay);
}

bool LoginThrottle::failed(std::uint32_t address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto found = records_.find(address);
    if (found == records_.end()) {
        makeRoom();
        found = records_.emplace(address, Record{}).first;
    } else if (now - found->second.last > kForgetAfter) {
        found->second.failures = 0;
    }
    found->second.last = now;
    // True only when the count reaches 4, the first failure that brings a delay.
    return ++found->second.failures == kFreeFailures + 1;
}

void LoginThrottle::succeeded(std::uint32_t address) {
    std::lock_guard lock(mutex_);
    records_.erase(address);
}

void LoginThrottle::makeRoom() {
    // Runs inside failed, with the lock already held.
    if (records_.size() < kMaxAddresses) return;
    auto oldest = std::min_element(records_.begin(), records_.end(),
                                   [](const auto& a, const auto& b) { return a.second.last < b.second.last; });
    records_.erase(oldest);
}

}  // namespace kov::net
