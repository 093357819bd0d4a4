#include "kovgc/emulation/utf8_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/cell_widget/cp437.h"
#include "kovgc/emulation/screen_model.h"

namespace kov::gc {

namespace {

constexpr char32_t kReplacement = cell_text::kReplacement;

struct Range {
    char32_t first;
    char32_t last;
};

// Characters that take no cell of their own: combining marks, joiners,
// variation selectors.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
    {0x2028, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// East Asian wide and full-width characters, and the emoji blocks.
constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x231A, 0x231B}, {0x2329, 0x232A}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0},
    {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F},
    {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5},
    {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728},
    {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797},
    {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
    {0xA960, 0xA97F}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x16FE0, 0x16FE4}, {0x17000, 0x18AFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <std::size_t N>
bool inRanges(const Range (&ranges)[N], char32_t codePoint) {
    const Range* found = std::upper_bound(std::begin(ranges), std::end(ranges), codePoint,
                                          [](char32_t value, const Range& range) { return value < range.first; });
    return found != std::begin(ranges) && codePoint <= (found - 1)->last;
}

// Code page 437's glyphs above ASCII by character, for the reverse lookup.
using GlyphPair = std::pair<char32_t, std::uint8_t>;
constexpr std::array<GlyphPair, 160> sortedGlyphs() {
    std::array<GlyphPair, 160> pairs{};
    std::size_t at = 0;
    for (int byte = 0; byte < 256; ++byte) {
        if (byte >= 0x20 && byte < 0x7F) continue;
        if (byte == 0) continue;
        pairs[at++] = {cells::kCp437ToUnicode[byte], static_cast<std::uint8_t>(byte)};
    }
    std::sort(pairs.begin(), pairs.begin() + at);
    return pairs;
}
constexpr std::array<GlyphPair, 160> kSortedGlyphs = sortedGlyphs();

}  // namespace

int Utf8Decoder::feed(std::uint8_t byte, char32_t out[2]) {
    if (needed_ == 0) return start(byte, out[0]);
    if ((byte & 0xC0) != 0x80) {
        // The character under way is broken; the byte starts afresh.
        needed_ = 0;
        out[0] = kReplacement;
        return 1 + start(byte, out[1]);
    }
    value_ = value_ << 6 | (byte & 0x3F);
    if (--needed_ > 0) return 0;
    const bool valid = value_ >= minimum_ && value_ <= 0x10FFFF && (value_ < 0xD800 || value_ > 0xDFFF);
    out[0] = valid ? value_ : kReplacement;
    return 1;
}

int Utf8Decoder::start(std::uint8_t byte, char32_t& out) {
    if (byte < 0x80) {
        out = byte;
        return 1;
    }
    if ((byte & 0xE0) == 0xC0) {
        value_ = byte & 0x1F;
        needed_ = 1;
        minimum_ = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
        value_ = byte & 0x0F;
        needed_ = 2;
        minimum_ = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
        value_ = byte & 0x07;
        needed_ = 3;
        minimum_ = 0x10000;
    } else {
        // A continuation byte with nothing under way, or 0xF8-0xFF.
        out = kReplacement;
        return 1;
    }
    return 0;
}

bool Utf8Decoder::flush(char32_t& out) {
    if (needed_ == 0) return false;
    needed_ = 0;
    out = kReplacement;
    return true;
}

int cellWidth(char32_t codePoint) {
    if (codePoint < 0x300) return 1;
    if (inRanges(kZeroWidth, codePoint)) return 0;
    return inRanges(kWide, codePoint) ? 2 : 1;
}

std::uint8_t nearestGlyph(char32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<std::uint8_t>(codePoint);
    const auto found = std::lower_bound(kSortedGlyphs.begin(), kSortedGlyphs.end(), GlyphPair{codePoint, 0});
    if (found != kSortedGlyphs.end() && found->first == codePoint) return found->second;
    return '?';
}

}  // namespace kov::gc
