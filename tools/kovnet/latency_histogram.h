// Latencies in microseconds counted in log-linear buckets: exact below 64,
// then 32 buckets per power of two (about 3 % wide), so that any number of
// samples takes the same few kilobytes. Percentiles give the upper edge of
// their bucket.
#pragma once

#include <array>
#include <cstdint>

namespace kov::kovnet {

class LatencyHistogram {
public:
    void add(std::uint64_t microseconds);
    void merge(const LatencyHistogram& other);
    std::uint64_t count() const { return count_; }
    // The smallest bucket edge at or below which the fraction `p` (0..1] of
    // the samples lies; 0 without samples.
    std::uint64_t percentile(double p) const;

private:
    static constexpr std::size_t kExact = 64;
    static constexpr std::size_t kPerOctave = 32;
    static constexpr std::size_t kBuckets = kExact + 58 * kPerOctave;
    static std::size_t bucketOf(std::uint64_t value);
    static std::uint64_t upperEdge(std::size_t bucket);

    std::array<std::uint64_t, kBuckets> counts_{};
    std::uint64_t count_ = 0;
};

}  // namespace kov::kovnet
