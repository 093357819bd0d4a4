// UTF-8 text for a UTF-8 host's screen: a decoder that takes bytes as they
// come (a character may be split between reads), how many cells a character
// takes (cell_widths.h), and the code page 437 byte that stands for it in
// the model, looked up in a table built when compiled. Whole characters
// found in a read are decoded at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/cell_widget/cp437.h"
#include "kovgc/emulation/cell_widths.h"

namespace kov::gc {

// Decodes byte by byte. A byte that cannot continue the character under way
// ends it as U+FFFD and is then taken on its own; overlong forms, surrogates
// and values past U+10FFFF are U+FFFD too.
class Utf8Decoder {
public:
    // Up to two characters come out of one byte (the broken one before it and
    // the byte itself); returns how many were stored in `out`.
    int feed(std::uint8_t byte, char32_t out[2]);
    // A character is under way; flush() ends it as U+FFFD (a control byte
    // came in the middle of it).
    bool pending() const { return needed_ > 0; }
    bool flush(char32_t& out);

private:
    int start(std::uint8_t byte, char32_t& out);

    char32_t value_ = 0;
    char32_t minimum_ = 0;
    int needed_ = 0;
};

// What a first byte says: how many continuation bytes follow, the bits it
// gives the character, and the least value that is not an overlong form.
// No continuation and no bits: ASCII. -1: not a first byte (a continuation
// byte, or 0xF8-0xFF).
struct Utf8Lead {
    int continuations;
    char32_t value;
    char32_t minimum;
};

constexpr Utf8Lead utf8Lead(std::uint8_t byte) {
    if (byte < 0x80) return {0, byte, 0};
    if ((byte & 0xE0) == 0xC0) return {1, char32_t{byte} & 0x1Fu, 0x80};
    if ((byte & 0xF0) == 0xE0) return {2, char32_t{byte} & 0x0Fu, 0x800};
    if ((byte & 0xF8) == 0xF0) return {3, char32_t{byte} & 0x07u, 0x10000};
    return {-1, 0, 0};
}

// Neither overlong, nor a surrogate, nor past U+10FFFF.
constexpr bool validCharacter(char32_t value, char32_t minimum) {
    return value >= minimum && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// A whole, valid character at the start of `bytes`: stores it and returns
// its length in bytes. 0 for anything else (a broken or overlong sequence,
// a surrogate, a value past U+10FFFF, a character cut off at the end), which
// the decoder then takes byte by byte as it comes.
inline int decodeWhole(std::span<const std::uint8_t> bytes, char32_t& out) {
    const Utf8Lead lead = utf8Lead(bytes[0]);
    if (lead.continuations < 0 || bytes.size() <= static_cast<std::size_t>(lead.continuations)) return 0;
    char32_t value = lead.value;
    for (int i = 1; i <= lead.continuations; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return 0;
        value = value << 6 | (bytes[i] & 0x3F);
    }
    if (!validCharacter(value, lead.minimum)) return 0;
    out = value;
    return lead.continuations + 1;
}

namespace glyph_table {
constexpr std::size_t end() {
    std::size_t end = 0x7F;
    for (char16_t point : cells::kCp437ToUnicode) end = point >= end ? std::size_t{point} + 1 : end;
    return end;
}
// Past the highest character that code page 437 shows.
inline constexpr std::size_t kEnd = end();
// Defined in utf8_text.cpp, built when compiled.
extern const std::array<std::uint8_t, kEnd> kGlyphs;
}  // namespace glyph_table

// The code page 437 byte showing the same character, else '?'.
inline std::uint8_t nearestGlyph(char32_t codePoint) {
    return codePoint < glyph_table::kEnd ? glyph_table::kGlyphs[codePoint] : '?';
}

}  // namespace kov::gc
