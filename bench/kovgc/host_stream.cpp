/*
 * Builds the repeatable byte streams the benchmark plays and checks the screen the client ends
 * with. Both generators append random lines until the target size is passed, then reset
 * attributes, clear the screen, home the cursor and write kEndMarker, so showsEndMarker can spot
 * the end on row 0. screenDigest folds every visible cell and the cursor into one number, so that
 * two screen models fed the same stream can be compared.
 */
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
    // Returns 0 to n-1; e.g. below(8) gives 0..7, which 30 + below(8) turns into the SGR
    // foregrounds 30..37.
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
    // The loop stops only once size has been passed, so the last line and the ending run past it;
    // the reserve leaves a margin for that overshoot.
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
        // 20 + below(60) gives 20 to 79 characters, each drawn from kWords, spaces included.
        const int length = 20 + random.below(60);
        for (int i = 0; i < length; ++i) out.push_back(static_cast<std::uint8_t>(kWords[random.below(kWords.size())]));
        if (line % 7 == 4) append(out, "\x1b[m");
        append(out, "\r\n");
    }
    // Attributes are reset before the clear, so the marker, written at row 1 column 1, is in
    // default colours and is the only text on row 0.
    append(out, "\x1b[m\x1b[2J\x1b[1;1H");
    append(out, kEndMarker);
    return out;
}

std::vector<std::uint8_t> utf8HostStream(std::size_t size) {
    // Words and the cells each takes.
    struct Word {
        std::string_view text;
        int cells;
    };
    static constexpr Word kWords[] = {
        {"total ", 6},          {"drwxr-xr-x ", 11},     {"caf\xc3\xa9 ", 5},     {"na\xc3\xafve ", 6},
        {"\xe2\x86\x92 ", 2},  {"\xe2\x80\x93 ", 2},    {"\xe2\x82\xac" "12 ", 4}, {"\xe2\x94\x82\xe2\x94\x80\xe2\x94\xbc ", 4},
        {"\xe6\x97\xa5\xe6\x9c\xac ", 5}, {"Stra\xc3\x9f" "e ", 7}, {"\xf0\x9f\x98\x80 ", 3}, {"report.txt ", 11},
        {"\xc5\x81\xc3\xb3" "d\xc5\xba ", 5},  {"1024 ", 5},
    };
    std::vector<std::uint8_t> out;
    out.reserve(size + 128);
    Random random;
    for (long line = 0; out.size() < size; ++line) {
        if (line % 7 == 0) append(out, "\x1b[" + std::to_string(30 + random.below(8)) + "m");
        const int width = 20 + random.below(55);
        // Whole words are added until the count reaches width, so the last word can carry the line
        // past width by up to its own cells; cells counts screen columns from the table, not
        // bytes.
        for (int cells = 0; cells < width;) {
            const Word& word = kWords[random.below(std::size(kWords))];
            append(out, word.text);
            cells += word.cells;
        }
        if (line % 7 == 4) append(out, "\x1b[m");
        append(out, "\r\n");
    }
    append(out, "\x1b[m\x1b[2J\x1b[1;1H");
    append(out, kEndMarker);
    return out;
}

bool showsEndMarker(const gc::ScreenModel& model) {
    const auto& chars = model.lineAtRow(0).chars;
    // Compares the marker's bytes with the first cells of row 0; the row needs at least as many
    // cells as the marker has characters.
    return std::equal(kEndMarker.begin(), kEndMarker.end(), chars.begin(),
                      [](char expected, std::uint8_t cell) { return static_cast<std::uint8_t>(expected) == cell; });
}

std::uint64_t screenDigest(const gc::ScreenModel& model) {
    // FNV-1a over the cells of the visible rows and columns.
    std::uint64_t digest = 0xCBF29CE484222325ULL;
    // Feeds each 32-bit value to FNV-1a one byte at a time, lowest byte first.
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
    // Packs the cursor into one value, e.g. row 2, column 5 gives 0x20005.
    mix(static_cast<std::uint32_t>(model.cursorRow() << 16 | model.cursorColumn()));
    return digest;
}

}  // namespace kov::bench
