// The load mode: N connections at once, each logged in and doing open /
// read 512 bytes / close of one file in a loop for a given time. Every
// request counts; its latency is the time from sending it to its reply.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "common/status.h"
#include "tools/kovnet/latency_histogram.h"
#include "tools/kovnet/session.h"

namespace kov::kovnet {

inline constexpr std::uint32_t kMaxLoadConnections = 1024;
inline constexpr std::uint32_t kMaxLoadSeconds = 3600;

struct LoadSettings {
    ConnectionSettings connection;
    std::uint32_t connections = 1;
    std::chrono::milliseconds duration{1000};
    std::string file;  // the name the nodes open
};

struct LoadResult {
    std::uint32_t connected = 0;  // connections that logged in
    std::uint64_t requests = 0;   // answered as expected
    std::uint64_t failures = 0;   // answered otherwise
    double seconds = 0;           // from the common start to the last worker's end
    LatencyHistogram latencies;
    Status firstFailure = kSuccess;  // of the requests, or the login
    std::string problem;             // why a connection could not be made, if one could not
};

LoadResult runLoadTest(const LoadSettings& settings);

}  // namespace kov::kovnet
