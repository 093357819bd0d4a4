// Throughput of the client's data path (the loop the tick runs: receive
// stage, demultiplexer, Telnet filter, VT100 interpreter) with its screen
// model, and of libvterm (a 25 x 80 screen) on the same bytes in the same run: a 64 MiB VT100 stream
// (printable lines ended by CR LF, so the screen scrolls, with some colour
// changes, cursor addressing, erase to end of line and now and then a
// cleared screen) and a 64 MiB stream of plain text lines. Both are fed in
// 4 KiB chunks, the client's as socket reads into the receive ring with the
// data path pumped after each, each tick's repaint taken as done at once
// (nothing is drawn). Each side's best of three runs counts.
//
// usage: vt100_bench [MiB]   (default 64)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "kovgc/emulation/screen_model.h"
#include "kovgc/session/data_path.h"
#include "kovgc/session/receive_stage.h"

#ifdef KOV_BENCH_WITH_VTERM
#include <vterm.h>
#endif

namespace {

using namespace kov::gc;

constexpr std::size_t kChunk = 4096;

// A small deterministic generator, so every run measures the same bytes.
class Random {
public:
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

void appendText(std::string& out, Random& random, int length) {
    static const char kWords[] = "the quick brown fox jumps over a lazy dog 0123456789 KOV-32 host, (ok); [done]! ";
    for (int i = 0; i < length; ++i) out += kWords[random.below(sizeof kWords - 1)];
}

std::string vt100Stream(std::size_t size) {
    std::string out;
    out.reserve(size + 256);
    Random random;
    for (long line = 0; out.size() < size; ++line) {
        if (line % 2000 == 1999) out += "\x1b[2J";
        if (line % 6 == 0) {
            out += "\x1b[";
            out += random.below(2) ? "1;" : "0;";
            out += std::to_string(30 + random.below(8));
            out += ";";
            out += std::to_string(40 + random.below(8));
            out += "m";
        }
        if (line % 10 == 5) {
            out += "\x1b[" + std::to_string(1 + random.below(25)) + ";" + std::to_string(1 + random.below(80)) + "H";
            appendText(out, random, 10 + random.below(30));
            out += "\x1b[K";
            out += "\x1b[25;1H";
        }
        appendText(out, random, 20 + random.below(60));
        if (line % 6 == 3) out += "\x1b[m";
        out += "\r\n";
    }
    return out;
}

std::string textStream(std::size_t size) {
    std::string out;
    out.reserve(size + 256);
    Random random;
    while (out.size() < size) {
        appendText(out, random, 20 + random.below(60));
        out += "\r\n";
    }
    return out;
}

// A session without a session log: received bytes are not copied anywhere.
struct NoLog : kov::LinkEvents {
    void logBytes(std::span<const std::uint8_t>) override {}
};

// Time that never runs out: each pump ends when the bytes do.
struct StoppedClock : kov::TickClock {
    std::chrono::steady_clock::time_point now() const override { return {}; }
};

using Clock = std::chrono::steady_clock;

double megabytesPerSecond(std::size_t bytes, Clock::duration elapsed) {
    return static_cast<double>(bytes) / 1e6 / std::chrono::duration<double>(elapsed).count();
}

// The program's own loop: 4 KiB socket reads through the receive stage into
// the receive ring, and the data path pumped after each, as the tick does.
double runKovgc(const std::string& stream, unsigned& check) {
    ScreenModel model;
    NoLog events;
    kov::DataPath path(model, events);
    path.sender().setMode(kov::SessionMode::Telnet);
    kov::ReceiveStage stage(path.receivePath());
    const StoppedClock clock;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
    const auto start = Clock::now();
    for (std::size_t at = 0; at < stream.size(); at += kChunk) {
        std::span<const std::uint8_t> read(bytes + at, std::min(kChunk, stream.size() - at));
        while (!read.empty()) read = read.subspan(stage.take(read));
        path.pump(clock, clock.now() + std::chrono::hours(1));
        model.finishRepaint();
    }
    const auto elapsed = Clock::now() - start;
    check += model.lineAtRow(24).chars[0] + static_cast<unsigned>(model.cursorColumn());
    return megabytesPerSecond(stream.size(), elapsed);
}

#ifdef KOV_BENCH_WITH_VTERM
void discardOutput(const char*, std::size_t, void*) {}

double runVterm(const std::string& stream, unsigned& check) {
    VTerm* vt = vterm_new(25, 80);
    vterm_set_utf8(vt, 0);
    vterm_output_set_callback(vt, discardOutput, nullptr);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    const auto start = Clock::now();
    for (std::size_t at = 0; at < stream.size(); at += kChunk)
        vterm_input_write(vt, stream.data() + at, std::min(kChunk, stream.size() - at));
    const auto elapsed = Clock::now() - start;
    VTermScreenCell cell;
    vterm_screen_get_cell(screen, VTermPos{24, 0}, &cell);
    check += cell.chars[0];
    vterm_free(vt);
    return megabytesPerSecond(stream.size(), elapsed);
}
#endif

// Each side runs this many times, taking turns, and its best run counts:
// the machine is shared, and what others do only ever slows a run down.
constexpr int kRuns = 3;

void measure(const char* name, const std::string& stream) {
    unsigned check = 0;
    double kovgc = 0;
    [[maybe_unused]] double vterm = 0;
    for (int run = 0; run < kRuns; ++run) {
        kovgc = std::max(kovgc, runKovgc(stream, check));
#ifdef KOV_BENCH_WITH_VTERM
        vterm = std::max(vterm, runVterm(stream, check));
#endif
    }
    std::printf("%-12s %6.1f MiB  kovgc data path + screen model: %8.1f MB/s", name,
                static_cast<double>(stream.size()) / (1 << 20), kovgc);
#ifdef KOV_BENCH_WITH_VTERM
    std::printf("  libvterm 25x80: %7.1f MB/s  ratio %.2f (goal >= 10.0)", vterm, kovgc / vterm);
#else
    std::printf("  libvterm: not built in (install libvterm-dev), no ratio");
#endif
    std::printf("  [check %u]\n", check);
}
}  // namespace

int main(int argc, char** argv) {
    const long mebibytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 64;
    if (mebibytes <= 0 || mebibytes > 4096) {
        std::fprintf(stderr, "usage: vt100_bench [MiB 1-4096]\n");
        return 2;
    }
    const std::size_t size = static_cast<std::size_t>(mebibytes) << 20;
    measure("vt100 stream", vt100Stream(size));
    measure("plain text", textStream(size));
    return 0;
}
