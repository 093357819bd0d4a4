// The terminal client's data path against its core, in one run. The
// scripted host sends a stream of text lines with colour changes (VT100 in
// a Telnet session, default 16 MiB) over 127.0.0.1 to the client with a
// headless front end and the real 25 ms tick; the time runs from the first
// byte sent until the screen model has taken the last one. The same bytes
// are then fed straight from memory to the same session driver (data path,
// screen model, scrollback, display), without socket, receiver thread or
// tick. The ratio of the two times is what the way in (socket, receiver
// thread, receive ring and gate, tick) costs; the goal is at most 2.
//
// A UTF-8 host's stream of the same size (mixed ASCII and multi-byte text)
// goes the same two ways to a client connected to a UTF-8 host. Its MB/s
// against the ASCII stream's, through the data path and through the core,
// show what decoding, wide cells and wrap cost; the goal is at least 0.7.
//
// usage: kovgc_bench [MiB] [runs]   (defaults 16 and 3; the medians count)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/kovgc/direct_feed.h"
#include "bench/kovgc/headless_session.h"
#include "bench/kovgc/host_stream.h"
#include "tools/kovhost/scripted_host.h"

namespace {

using namespace kov;
using namespace kov::bench;
using namespace std::chrono_literals;

struct Measured {
    double seconds = 0;
    std::uint64_t digest = 0;
};

struct PathMeasured : Measured {
    TickCounts counts;
    std::uint32_t dropped = 0;  // bytes the rings could not take: must stay 0
};

double secondsOf(Clock::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }

Measured feedDirect(const std::vector<std::uint8_t>& stream, gc::HostProfile profile) {
    DirectCore core(profile);
    const Clock::time_point start = Clock::now();
    core.feed(stream);
    return {secondsOf(Clock::now() - start), screenDigest(core.model())};
}

std::optional<PathMeasured> sendThroughPath(const std::vector<std::uint8_t>& stream, gc::HostProfile profile) {
    kovhost::ScriptedHost host;
    if (int error = host.listen(); error != 0) {
        std::fprintf(stderr, "kovgc_bench: the scripted host cannot listen (errno %d)\n", error);
        return std::nullopt;
    }
    HeadlessSession session;
    if (!session.start(host.port(), 5s, true, profile) || !host.waitForClient(5s)) {
        std::fprintf(stderr, "kovgc_bench: the client did not connect to the scripted host\n");
        return std::nullopt;
    }
    // The host sends from a thread of its own, as a host would, blocking
    // while the client holds back.
    Clock::time_point start{};
    bool sent = false;
    std::thread sender([&] {
        start = Clock::now();
        sent = host.send(stream);
    });
    const gc::ScreenModel& model = session.driver().model();
    const std::optional<Clock::time_point> ended = session.tickUntil([&] { return showsEndMarker(model); }, 120s);
    // A client that never got there closes its side, which ends the send.
    if (!ended) session.stop();
    sender.join();
    if (!ended || !sent) {
        std::fprintf(stderr, "kovgc_bench: the end of the stream never reached the screen model\n");
        return std::nullopt;
    }
    const ReceivePath& receive = session.driver().dataPath().receivePath();
    PathMeasured measured;
    measured.seconds = secondsOf(*ended - start);
    measured.digest = screenDigest(model);
    measured.counts = session.counts();
    measured.dropped = receive.overflow.load();
    return measured;
}

template <typename T>
double median(std::vector<T> runs) {
    std::sort(runs.begin(), runs.end(), [](const T& a, const T& b) { return a.seconds < b.seconds; });
    const std::size_t middle = runs.size() / 2;
    return runs.size() % 2 ? runs[middle].seconds : (runs[middle - 1].seconds + runs[middle].seconds) / 2;
}

double megabytesPerSecond(std::size_t bytes, double seconds) { return static_cast<double>(bytes) / 1e6 / seconds; }

double milliseconds(Clock::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

// One stream for one host profile, both ways, run after run.
struct Series {
    const char* name;
    gc::HostProfile profile;
    std::vector<std::uint8_t> stream;
    std::vector<Measured> direct;
    std::vector<PathMeasured> path;
    bool agree = true;  // same screens both ways, no byte dropped

    bool run(long number) {
        direct.push_back(feedDirect(stream, profile));
        std::optional<PathMeasured> measured = sendThroughPath(stream, profile);
        if (!measured) return false;
        path.push_back(*measured);
        agree = agree && measured->digest == direct.front().digest && measured->dropped == 0 &&
                direct.back().digest == direct.front().digest;
        const TickCounts& counts = measured->counts;
        std::printf("  %s, run %ld: core %.3f s, data path %.3f s: %ld ticks, %ld used the whole %lld ms budget,"
                    " %.1f ms working per tick (longest %.1f ms), %u bytes dropped\n",
                    name, number, direct.back().seconds, measured->seconds, counts.ticks, counts.budgetSpent,
                    static_cast<long long>(kTickWorkBudget.count()),
                    milliseconds(counts.working) / static_cast<double>(std::max(counts.ticks, 1L)),
                    milliseconds(counts.longest), measured->dropped);
        return true;
    }
    double pathRate() const { return megabytesPerSecond(stream.size(), median(path)); }
    double coreRate() const { return megabytesPerSecond(stream.size(), median(direct)); }
};

void report(const Series& series) {
    const double pathSeconds = median(series.path);
    const double directSeconds = median(series.direct);
    std::printf("%s\n", series.name);
    std::printf("  %-48s %8.3f s %8.1f MB/s\n", "scripted host -> 127.0.0.1 -> tick -> screen model", pathSeconds,
                series.pathRate());
    std::printf("  %-48s %8.3f s %8.1f MB/s\n", "same core fed from memory", directSeconds, series.coreRate());
    std::printf("  data path / core: %.2fx (goal <= 2.00), the data path's share %.0f%%\n", pathSeconds / directSeconds,
                100.0 * (pathSeconds - directSeconds) / pathSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    const long mebibytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 16;
    const long runs = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 3;
    if (mebibytes <= 0 || mebibytes > 1024 || runs <= 0 || runs > 100) {
        std::fprintf(stderr, "usage: kovgc_bench [MiB 1-1024] [runs 1-100]\n");
        return 2;
    }
    const std::size_t size = static_cast<std::size_t>(mebibytes) << 20;
    Series ascii{"Kov-32 host, VT100 text lines (ASCII)", gc::HostProfile::Kov32, hostStream(size), {}, {}};
    Series utf8{"UTF-8 host, mixed ASCII and multi-byte lines", gc::HostProfile::Utf8, utf8HostStream(size), {}, {}};
    // The two streams take turns, so that a change in the machine's load
    // falls on both.
    for (long run = 1; run <= runs; ++run) {
        if (!ascii.run(run) || !utf8.run(run)) return 1;
    }
    std::printf("kovgc, %.1f MiB streams in a Telnet session, median of %ld runs\n",
                static_cast<double>(size) / (1 << 20), runs);
    report(ascii);
    report(utf8);
    std::printf("UTF-8 / ASCII, MB/s\n");
    std::printf("  %-48s %.2fx (goal >= 0.70)\n", "through the data path", utf8.pathRate() / ascii.pathRate());
    std::printf("  %-48s %.2fx\n", "through the core", utf8.coreRate() / ascii.coreRate());
    if (!ascii.agree || !utf8.agree) {
        std::fprintf(stderr, "kovgc_bench: the screens differ or bytes were dropped\n");
        return 1;
    }
    return 0;
}
