// load: the server under N concurrent connections for S seconds.
#include <array>
#include <cstdio>
#include <string>

#include "tools/kovnet/commands.h"
#include "tools/kovnet/load_mode.h"
#include "tools/kovnet/session.h"
#include "tools/kovnetclient/operations.h"

namespace kov::kovnet {

namespace {

using namespace netclient;

// Without --file the load makes a file of one block, and deletes it
// afterwards: in the server's default directory, or where that lies outside
// the server's drives (its names are then refused), at the root of C:.
constexpr std::array<std::string_view, 2> kLoadFiles{"KOVLOAD.DAT", "C:\\KOVLOAD.DAT"};
constexpr std::uint32_t kSetUpChannel = 1;
constexpr std::uint32_t kDefaultConnections = 4;
constexpr std::uint32_t kDefaultSeconds = 5;

// One block written on the set-up channel, which is then closed.
Status fillLoadFile(Session& session) {
    const std::vector<std::uint8_t> block(kBlockSize, 'k');
    const Status status = session.ask(writeRequest(Unit::Bytes, kSetUpChannel, block, 0)).status;
    const Status closed = session.ask(closeRequest(kSetUpChannel, 0, false)).status;
    return status != kSuccess ? status : closed;
}

// The name of the file made, or nullopt with the status of the failure.
std::optional<std::string> makeLoadFile(Session& session, Status& status) {
    for (std::string_view name : kLoadFiles) {
        status = session.ask(createRequest(kSetUpChannel, name, {})).status;
        if (status == kSuccess) {
            status = fillLoadFile(session);
            if (status == kSuccess) return std::string(name);
            session.ask(deleteRequest(name, {}, false));
            return std::nullopt;
        }
    }
    return std::nullopt;
}


double milliseconds(std::uint64_t microseconds) { return static_cast<double>(microseconds) / 1000.0; }

}  // namespace

bool checkLoad(const Invocation& invocation, std::string& error) {
    const std::uint32_t connections = invocation.numberOption("--connections", kDefaultConnections);
    const std::uint32_t seconds = invocation.numberOption("--seconds", kDefaultSeconds);
    if (connections < 1 || connections > kMaxLoadConnections) {
        error = "--connections takes 1 to " + std::to_string(kMaxLoadConnections);
        return false;
    }
    if (seconds < 1 || seconds > kMaxLoadSeconds) {
        error = "--seconds takes 1 to " + std::to_string(kMaxLoadSeconds);
        return false;
    }
    return true;
}

Status runLoad(Session& session, const Invocation& invocation) {
    LoadSettings settings;
    settings.connection = session.settings();
    settings.connections = invocation.numberOption("--connections", kDefaultConnections);
    settings.duration = std::chrono::seconds(invocation.numberOption("--seconds", kDefaultSeconds));
    const bool ownFile = !invocation.flag("--file");
    if (ownFile) {
        Status status = kSuccess;
        auto made = makeLoadFile(session, status);
        if (!made) return status;
        settings.file = *made;
    } else {
        settings.file = invocation.textOption("--file");
    }

    const LoadResult result = runLoadTest(settings);
    if (ownFile) session.ask(deleteRequest(settings.file, {}, false));

    std::fprintf(session.out(),
                 "load: %u connections, %.2f s, file %s: %llu requests, %llu failed, %.1f requests/s, "
                 "p50 %.3f ms, p99 %.3f ms\n",
                 result.connected, result.seconds, settings.file.c_str(),
                 static_cast<unsigned long long>(result.requests), static_cast<unsigned long long>(result.failures),
                 result.seconds > 0 ? static_cast<double>(result.requests) / result.seconds : 0.0,
                 milliseconds(result.latencies.percentile(0.50)), milliseconds(result.latencies.percentile(0.99)));
    if (!result.problem.empty()) std::fprintf(session.errors(), "kovnet: load: %s\n", result.problem.c_str());
    if (result.connected < settings.connections && result.firstFailure == kSuccess) return kNoAnswer;
    return result.firstFailure;
}

}  // namespace kov::kovnet
