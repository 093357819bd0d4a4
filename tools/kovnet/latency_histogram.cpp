/*
 * Counts each microsecond sample into one slot of a fixed array. bucketOf picks the slot, and
 * upperEdge gives the largest value that lands there, which is what percentile reports. merge adds
 * the counters slot by slot, so histograms filled separately combine into one.
 */
#include "tools/kovnet/latency_histogram.h"

#include <bit>
#include <cmath>

namespace kov::kovnet {

std::size_t LatencyHistogram::bucketOf(std::uint64_t value) {
    if (value < kExact) return static_cast<std::size_t>(value);
    // value = mantissa << shift with mantissa in [32, 63].
    const int shift = std::bit_width(value) - 6;
    const std::uint64_t mantissa = value >> shift;
    // For example, 100 has bit_width 7, so shift is 1 and mantissa 50, and the bucket is 64 + 0 +
    // 18 = 82. The largest input, 2^64-1, gives shift 58 and bucket 1919, the last one.
    return kExact + static_cast<std::size_t>(shift - 1) * kPerOctave + static_cast<std::size_t>(mantissa - kPerOctave);
}

std::uint64_t LatencyHistogram::upperEdge(std::size_t bucket) {
    if (bucket < kExact) return bucket;
    const std::size_t shift = (bucket - kExact) / kPerOctave + 1;
    const std::uint64_t mantissa = (bucket - kExact) % kPerOctave + kPerOctave;
    // Bucket 82 gives shift 1 and mantissa 50, so its edge is (51 << 1) - 1 = 101: both 100 and
    // 101 fall in it.
    return ((mantissa + 1) << shift) - 1;
}

void LatencyHistogram::add(std::uint64_t microseconds) {
    ++counts_[bucketOf(microseconds)];
    ++count_;
}

void LatencyHistogram::merge(const LatencyHistogram& other) {
    for (std::size_t i = 0; i < kBuckets; ++i) counts_[i] += other.counts_[i];
    count_ += other.count_;
}

std::uint64_t LatencyHistogram::percentile(double p) const {
    if (count_ == 0) return 0;
    // The rank is the 1-based sample to reach, e.g. p 0.5 with 3 samples gives ceil(1.5) = 2.
    const auto rank = static_cast<std::uint64_t>(std::ceil(p * static_cast<double>(count_)));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < kBuckets; ++i) {
        seen += counts_[i];
        // The nonzero test keeps a rank of 0 (p of 0) from stopping at an empty leading bucket, so
        // it returns the first occupied one.
        if (seen >= rank && counts_[i] != 0) return upperEdge(i);
    }
    // Reached only when the rank exceeds count_, as when p is above 1.
    return upperEdge(kBuckets - 1);
}

}  // namespace kov::kovnet
