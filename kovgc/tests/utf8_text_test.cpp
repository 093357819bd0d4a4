// The lookups behind a UTF-8 host's text, checked for every code point
// against what they are built from: cell widths against the range lists,
// the nearest glyph against code page 437's own table, and the decoding of
// whole characters against the byte-by-byte decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <span>
#include <vector>

#include "common/cell_widget/cp437.h"
#include "kovgc/emulation/screen_model.h"
#include "kovgc/emulation/utf8_text.h"

namespace kov::gc {
namespace {

template <std::size_t N>
bool inRanges(const CodePointRange (&ranges)[N], char32_t point) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [point](const CodePointRange& range) { return range.first <= point && point <= range.last; });
}

TEST(Utf8Text, CellWidthFollowsTheRangesForEveryCodePoint) {
    // Zero-width wins where a character is in both lists.
    int wrong = 0;
    for (char32_t point = 0; point < 0x110100; ++point) {
        const int expected = inRanges(kZeroWidthRanges, point) ? 0 : inRanges(kWideRanges, point) ? 2 : 1;
        if (cellWidth(point) != expected && ++wrong <= 10) ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(point);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(cellWidth(0xFFFFFFFF), 1);
}

TEST(Utf8Text, NearestGlyphFollowsCodePage437ForEveryCodePoint) {
    // The lowest byte showing the character; ASCII's printable characters
    // stand for themselves, byte 0 (a blank) stands for nothing.
    std::map<char32_t, std::uint8_t> glyphs;
    for (int byte = 0x20; byte < 0x7F; ++byte) glyphs.emplace(byte, static_cast<std::uint8_t>(byte));
    for (int byte = 1; byte < 256; ++byte) glyphs.emplace(cells::kCp437ToUnicode[byte], static_cast<std::uint8_t>(byte));
    int wrong = 0;
    for (char32_t point = 0; point < 0x110000; ++point) {
        const auto found = glyphs.find(point);
        const std::uint8_t expected = found == glyphs.end() ? '?' : found->second;
        if (nearestGlyph(point) != expected && ++wrong <= 10) ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(point);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(nearestGlyph(0x2500), 0xC4);  // box drawing's horizontal line
    EXPECT_EQ(nearestGlyph(0xE9), 0x82);    // é
}

// What the decoder makes of the bytes fed one by one: the characters out,
// and whether a character is still under way.
struct Decoded {
    std::vector<char32_t> characters;
    bool pending;
};

Decoded decodeByBytes(std::span<const std::uint8_t> bytes) {
    Utf8Decoder decoder;
    Decoded decoded;
    for (std::uint8_t byte : bytes) {
        char32_t out[2];
        const int count = decoder.feed(byte, out);
        decoded.characters.insert(decoded.characters.end(), out, out + count);
    }
    decoded.pending = decoder.pending();
    return decoded;
}

// A whole character agrees with the decoder; anything refused is broken or
// cut off for the decoder too.
void checkAgainstDecoder(std::span<const std::uint8_t> bytes, int& wrong) {
    char32_t whole = 0;
    const int length = decodeWhole(bytes, whole);
    bool right;
    if (length > 0) {
        const Decoded decoded = decodeByBytes(bytes.first(static_cast<std::size_t>(length)));
        right = decoded.characters == std::vector<char32_t>{whole} && !decoded.pending;
    } else {
        const Decoded decoded = decodeByBytes(bytes);
        right = decoded.characters.empty() ? decoded.pending : decoded.characters.front() == cell_text::kReplacement;
    }
    if (!right && ++wrong <= 10) {
        ADD_FAILURE() << "bytes " << std::hex << int(bytes[0]) << " " << (bytes.size() > 1 ? int(bytes[1]) : -1)
                      << " " << (bytes.size() > 2 ? int(bytes[2]) : -1) << " " << (bytes.size() > 3 ? int(bytes[3]) : -1);
    }
}

TEST(Utf8Text, WholeCharactersAgreeWithTheDecoder) {
    int wrong = 0;
    // Every one-, two- and three-byte sequence, and every four-byte lead and
    // second byte with the edges of the continuation range after them.
    for (int a = 0; a < 256; ++a) {
        const std::uint8_t one[] = {static_cast<std::uint8_t>(a)};
        checkAgainstDecoder(one, wrong);
        for (int b = 0; b < 256; ++b) {
            const std::uint8_t two[] = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
            checkAgainstDecoder(two, wrong);
            if (a < 0xE0 || a > 0xEF) continue;
            for (int c = 0; c < 256; ++c) {
                const std::uint8_t three[] = {two[0], two[1], static_cast<std::uint8_t>(c)};
                checkAgainstDecoder(three, wrong);
            }
        }
    }
    for (int a = 0xF0; a < 0x100; ++a) {
        for (int b = 0; b < 256; ++b) {
            for (std::uint8_t c : {0x41, 0x80, 0xBF, 0xC0}) {
                for (std::uint8_t d : {0x41, 0x80, 0xBF, 0xC0}) {
                    const std::uint8_t four[] = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), c, d};
                    checkAgainstDecoder(four, wrong);
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace kov::gc
