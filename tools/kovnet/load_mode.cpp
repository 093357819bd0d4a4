/*
 * Runs the load test with one thread per connection. Each thread has its own NetClient and
 * WorkerResult, and all of them read the same settings and the prebuilt frames. Two latches order
 * the start. Every worker tries to log in and counts down `connected`. The main thread then sets
 * the deadline and opens `go`, so all loops start together and the measured time leaves out the
 * logins. After the joins, the per-worker results are summed and the histograms merged, keeping
 * the first failure and first problem in worker order.
 */
#include "tools/kovnet/load_mode.h"

#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "common/file_status.h"
#include "tools/kovnetclient/operations.h"

namespace kov::kovnet {

namespace {

using namespace netclient;
using Clock = std::chrono::steady_clock;

// All three frames of a round name this one channel, so the open, read and close of a round refer
// to the same channel.
constexpr std::uint32_t kLoadChannel = 1;
// The same size is used for buffer_, which receives every reply.
constexpr std::uint32_t kReadSize = 512;

// Each worker writes only its own element of the results vector, and the main thread reads them
// only after the joins, so no lock is needed.
struct WorkerResult {
    bool connected = false;
    std::uint64_t requests = 0;
    std::uint64_t failures = 0;
    LatencyHistogram latencies;
    // Stays kSuccess until the login is refused or a request first fails.
    Status firstFailure = kSuccess;
    std::string problem;
};

// The three frames of one round, built once: the server sees the same
// requests over and over, and the client spends its time waiting, not building.
struct Round {
    std::vector<std::uint8_t> open, read, close;
};

// Built once in runLoadTest from settings.file; the workers only read it, by reference.
Round roundFor(const std::string& file) {
    return {buildRequestFrame(lookupRequest(kLoadChannel, file, {}, true)),
            buildRequestFrame(readRequest(Unit::Bytes, kLoadChannel, kReadSize, 0)),
            buildRequestFrame(closeRequest(kLoadChannel, 0, false))};
}

class Worker {
public:
    Worker(const LoadSettings& settings, const Round& round, WorkerResult& result)
        : settings_(settings), round_(round), result_(result) {}

    // The worker counts down even when connecting fails, so the main thread's wait always ends. A
    // worker that did not log in still waits for `go` and then returns without sending.
    void run(std::latch& connected, std::latch& go, const Clock::time_point& deadline) {
        auto login = connectAndLogin(client_, settings_.connection, result_.problem);
        result_.connected = login && *login == kLoginAccepted;
        // A refused login records its status. A connection that could not be made leaves
        // firstFailure at kSuccess and describes itself in problem.
        if (login && !result_.connected) result_.firstFailure = *login;
        connected.count_down();
        go.wait();
        if (!result_.connected) return;
        // A failed open skips the read and close and starts the next round. lost_ ends the loop
        // once a request got no reply at all.
        while (!lost_ && Clock::now() < deadline) {
            if (!request(round_.open, false)) continue;
            // The result of the read is not used: a failure is already counted inside request, and
            // the close still runs so the channel does not stay open.
            request(round_.read, true);
            if (!request(round_.close, false)) return;  // a channel that cannot be closed ends this worker
        }
    }

private:
    // One request and its reply; false when it was not answered as expected.
    bool request(const std::vector<std::uint8_t>& frame, bool endOfFileIsFine) {
        // The timing covers the send as well as the wait, and every attempt is recorded, so the
        // histogram count equals requests plus failures.
        const Clock::time_point sent = Clock::now();
        std::size_t received = 0;
        std::optional<Reply> reply;
        // A failed send leaves reply empty, so the status becomes kNoAnswer.
        if (client_.sendBytes(frame)) reply = client_.readReplyInto(buffer_, received);
        result_.latencies.add(static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent).count()));
        const Status status = reply ? reply->status : kNoAnswer;
        if (status == kSuccess || (endOfFileIsFine && status == file_status::kEndOfFile)) {
            ++result_.requests;
            return true;
        }
        ++result_.failures;
        if (result_.firstFailure == kSuccess) result_.firstFailure = status;
        // Only a missing reply marks the connection lost; a reply carrying an error status lets
        // the worker go on.
        lost_ = !reply;
        return false;
    }

    const LoadSettings& settings_;
    const Round& round_;
    WorkerResult& result_;
    NetClient client_;
    bool lost_ = false;
    std::array<std::uint8_t, kReadSize> buffer_{};
};

}  // namespace

LoadResult runLoadTest(const LoadSettings& settings) {
    const Round round = roundFor(settings.file);
    // Sized before any thread starts and never resized, so the references held by the workers stay
    // valid.
    std::vector<WorkerResult> results(settings.connections);
    std::latch connected(settings.connections);
    std::latch go(1);
    Clock::time_point deadline;
    std::vector<std::thread> threads;
    threads.reserve(settings.connections);
    for (WorkerResult& result : results)
        threads.emplace_back([&settings, &round, &result, &connected, &go, &deadline] {
            Worker(settings, round, result).run(connected, go, deadline);
        });
    connected.wait();
    const Clock::time_point start = Clock::now();
    deadline = start + settings.duration;  // written before the latch lets the workers read it
    go.count_down();
    for (std::thread& thread : threads) thread.join();

    LoadResult total;
    // Runs from the common start until the last thread has joined.
    total.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const WorkerResult& result : results) {
        total.connected += result.connected ? 1 : 0;
        total.requests += result.requests;
        total.failures += result.failures;
        total.latencies.merge(result.latencies);
        // The first failure is taken in worker order, not in time order; a worker with only a
        // problem text contributes kSuccess here.
        if (total.firstFailure == kSuccess) total.firstFailure = result.firstFailure;
        if (total.problem.empty()) total.problem = result.problem;
    }
    return total;
}

}  // namespace kov::kovnet
