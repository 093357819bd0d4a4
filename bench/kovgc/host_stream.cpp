#include "bench/kovgc/host_stream.h"

#include <algorithm>
#include <random>
#include <string>

namespace kov::bench {

namespace {

// The same bytes on every run: a fixed seed and a generator whose output
// the standard defines.
class Random {
public:
    int below(std::size_t n) { return static_cast<int>(engine_() % n); }

private:
    std::mt19937 engine_{20240611};
};

void append(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

std::vector<std::uint8_t> hostStream(std::size_t size) {
    static constexpr std::string_view kWords =
        "PAYROLL.DAT;3  1024  12-MAR-1991 09:14:07.55  [SYSTEM,KOV] (RWED,RWED,RE,) records 0123456789 ";
    std::vector<std::uint8_t> out;
    out.reserve(size + 128);
    Random random;
    for (long line = 0; out.size() < size; ++line) {
        // Some lines change colour: bold or not, one of eight foregrounds,
        // now and then a background; some go back to the defaults.
        if (line % 7 == 0) {
            std::string sgr = "\x1b[";
            sgr += random.below(2) ? "1;" : "0;";
            sgr += std::to_string(30 + random.below(8));
            if (random.below(4) == 0) sgr += ";" + std::to_string(40 + random.below(8));
            append(out, sgr + "m");
        }
        const int length = 20 + random.below(60);
        for (int i = 0; i < length; ++i) out.push_back(static_cast<std::uint8_t>(kWords[random.below(kWords.size())]));
        if (line % 7 == 4) append(out, "\x1b[m");
        append(out, "\r\n");
    }
    append(out, "\x1b[m\x1b[2J\x1b[1;1H");
    append(out, kEndMarker);
    return out;
}

bool showsEndMarker(const gc::ScreenModel& model) {
    const auto& chars = model.lineAtRow(0).chars;
    return std::equal(kEndMarker.begin(), kEndMarker.end(), chars.begin(),
                      [](char expected, std::uint8_t cell) { return static_cast<std::uint8_t>(expected) == cell; });
}

std::uint64_t screenDigest(const gc::ScreenModel& model) {
    // FNV-1a over the cells of the visible rows and columns.
    std::uint64_t digest = 0xCBF29CE484222325ULL;
    auto mix = [&digest](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            digest ^= (value >> shift) & 0xFF;
            digest *= 0x100000001B3ULL;
        }
    };
    for (int row = 0; row < model.rows(); ++row) {
        const gc::LineBuffer& line = model.lineAtRow(row);
        for (int column = 0; column < model.columns(); ++column) {
            mix(line.chars[column]);
            mix(line.foreground[column]);
            mix(line.background[column]);
        }
    }
    mix(static_cast<std::uint32_t>(model.cursorRow() << 16 | model.cursorColumn()));
    return digest;
}

}  // namespace kov::bench
