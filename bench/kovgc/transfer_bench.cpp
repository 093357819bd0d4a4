// File transfer through the whole client, in one run: a 16 MiB binary file
// (encoding level 3) is uploaded to the scripted host and downloaded from
// it over 127.0.0.1, with a headless front end and the real 25 ms tick.
// For each direction it prints MB/s of file data, the share of the time the
// client spent between ticks (waiting for the timer rather than working),
// how many ticks worked their whole budget (those wait because the tick's
// budget ended, not because the transfer had nothing to do), and the ratio of the time to that of the same number of link bytes sent
// raw over a loopback TCP connection, measured in the same run.
//
// usage: kovgc_transfer_bench [MiB]   (default 16)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "bench/kovgc/headless_session.h"
#include "common/posix_io.h"
#include "kovgc/session/app_settings.h"
#include "tools/kovhost/host_transfer.h"

namespace {

using namespace kov;
using namespace kov::bench;
using namespace std::chrono_literals;

double secondsOf(Clock::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }

// The time `bytes` link bytes take through a plain loopback TCP connection.
double rawLoopbackSeconds(std::size_t bytes) {
    UniqueFd listener(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.get(), 1) != 0 ||
        ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    UniqueFd writer(::socket(AF_INET, SOCK_STREAM, 0));
    if (::connect(writer.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 0;
    UniqueFd reader(::accept(listener.get(), nullptr, nullptr));
    std::vector<std::uint8_t> chunk(256 * 1024, 'x');
    const Clock::time_point start = Clock::now();
    std::thread sending([&] {
        for (std::size_t sent = 0; sent < bytes;) {
            std::size_t piece = std::min(chunk.size(), bytes - sent);
            if (!writeFull(writer.get(), chunk.data(), piece)) return;
            sent += piece;
        }
    });
    std::vector<std::uint8_t> into(256 * 1024);
    for (std::size_t got = 0; got < bytes;) {
        long count = ::read(reader.get(), into.data(), into.size());
        if (count <= 0) break;
        got += static_cast<std::size_t>(count);
    }
    const double seconds = secondsOf(Clock::now() - start);
    sending.join();
    return seconds;
}

struct Direction {
    const char* name;
    double seconds = 0;
    double waitingShare = 0;
    long ticks = 0;
    long budgetSpent = 0;  // ticks that worked their whole budget
    std::size_t linkBytes = 0;
    bool whole = false;
};

void report(const Direction& d, std::size_t fileBytes) {
    const double raw = rawLoopbackSeconds(d.linkBytes);
    std::printf("%-8s %s  %7.2f MB/s  %5.1f %% of the time between ticks (%ld ticks, %ld of them worked their whole "
                "budget)  %9zu link bytes  %.3f s vs raw %.4f s: ratio %.0f\n",
                d.name, d.whole ? "whole" : "FAILED", static_cast<double>(fileBytes) / 1e6 / d.seconds,
                100.0 * d.waitingShare, d.ticks, d.budgetSpent, d.linkBytes, d.seconds, raw,
                raw > 0 ? d.seconds / raw : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 16;
    const std::size_t size = mib * 1024 * 1024;
    std::vector<std::uint8_t> content(size);
    std::mt19937 random(1);
    for (auto& byte : content) byte = static_cast<std::uint8_t>(random());

    char pattern[] = "/tmp/kovgc-transfer-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return 1;
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directories(folder / "down");
    // In the download folder: the only one a host may read from by default.
    std::ofstream(folder / "down" / "UP.BIN", std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                                               static_cast<std::streamsize>(content.size()));
    std::filesystem::current_path(folder);

    // The listener is made before the host and so outlives the host's thread.
    std::unique_ptr<kovhost::HostTransfer> listener;
    kovhost::ScriptedHost host;
    listener = std::make_unique<kovhost::HostTransfer>(host, kovhost::TransferOptions{.level = 3});
    kovhost::HostTransfer& transfer = *listener;
    host.setListener(&transfer);
    if (host.listen() != 0) return 1;
    // A Kov-Term session, with the download folder set as the Folder command leaves it.
    HeadlessSession session;
    session.settings().set(settings::kDownloadDirectory, (folder / "down").string());
    if (!session.start(host.port(), 5s, false) || !host.waitForClient(5s)) {
        std::fprintf(stderr, "kovgc_transfer_bench: the client did not connect\n");
        return 1;
    }
    transfer.announceLevel();
    session.tickUntil([] { return false; }, 200ms);

    auto measure = [&](Direction& d, auto start, auto done, auto bytes) {
        const TickCounts before = session.counts();
        const std::size_t bytesBefore = bytes();
        const Clock::time_point began = Clock::now();
        start();
        std::optional<Clock::time_point> ended = session.tickUntil(done, 600s);
        d.seconds = secondsOf((ended ? *ended : Clock::now()) - began);
        d.waitingShare = 1.0 - secondsOf(session.counts().working - before.working) / d.seconds;
        d.ticks = session.counts().ticks - before.ticks;
        d.budgetSpent = session.counts().budgetSpent - before.budgetSpent;
        d.linkBytes = bytes() - bytesBefore;
    };

    Direction up{"upload"};
    measure(
        up, [&] { transfer.command("SEND DOWN\\UP.BIN"); },
        [&] { return transfer.waitForUpload("UP.BIN", 0ms); }, [&] { return host.received().size(); });
    std::optional<kovhost::HostFile> got = transfer.uploaded("UP.BIN");
    up.whole = got && got->complete && got->content == content;

    transfer.offer("DOWN.BIN", content);
    Direction down{"download"};
    measure(
        down, [&] { transfer.command("GET DOWN.BIN"); },
        [&] { return transfer.waitForDownload("DOWN.BIN", 0ms); }, [&] { return transfer.bytesSent(); });
    std::ifstream in(folder / "down" / "DOWN.BIN", std::ios::binary);
    std::vector<std::uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    down.whole = stored == content;

    session.stop();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    std::printf("%zu MiB binary file, encoding level 3, real 25 ms tick\n", mib);
    report(up, size);
    report(down, size);
    return up.whole && down.whole ? 0 : 1;
}
