/*
 * Builds a paste's byte stream in one pass. Each character is treated as a line end, a tab, a
 * dropped control or a printable. Printables are encoded by appendUtf8 or cp437Byte, and the
 * bracket markers wrap the result when asked for.
 */
#include "kovgc/emulation/paste_text.h"

#include <algorithm>

#include "common/cell_widget/cp437.h"

namespace kov::gc {

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;

void appendUtf8(char32_t character, std::vector<std::uint8_t>& out) {
    // Values past U+10FFFF and UTF-16 surrogates cannot be encoded, so they become U+FFFD.
    // Example: U+00E9 takes the two-byte branch as 0xC3 0xA9.
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) character = 0xFFFD;
    if (character < 0x80) {
        out.push_back(static_cast<std::uint8_t>(character));
    } else if (character < 0x800) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | (character >> 6)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (character & 0x3F)));
    } else if (character < 0x10000) {
        out.push_back(static_cast<std::uint8_t>(0xE0 | (character >> 12)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((character >> 6) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (character & 0x3F)));
    } else {
        out.push_back(static_cast<std::uint8_t>(0xF0 | (character >> 18)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((character >> 12) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((character >> 6) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (character & 0x3F)));
    }
}

// Code page 437 above ASCII, looked up backwards; "?" for what it lacks.
std::uint8_t cp437Byte(char32_t character) {
    if (character < 0x80) return static_cast<std::uint8_t>(character);
    const auto& table = cells::kCp437ToUnicode;
    // The search starts at 0x80 so the ASCII half can never match; the index of the match is the
    // byte.
    const auto found = std::find(table.begin() + 0x80, table.end(), character);
    return found == table.end() ? '?' : static_cast<std::uint8_t>(found - table.begin());
}

// C0 controls, DEL and the C1 range 0x80-0x9F.
bool isControl(char32_t character) { return character < 0x20 || (character >= 0x7F && character < 0xA0); }

}  // namespace

std::vector<std::uint8_t> pastedBytes(std::u32string_view text, TextEncoding encoding, bool bracketed) {
    std::vector<std::uint8_t> out;
    // Only an estimate: UTF-8 characters beyond ASCII take several bytes, and the vector grows
    // past it.
    out.reserve(text.size() + (bracketed ? kPasteStart.size() + kPasteEnd.size() : 0));
    if (bracketed) out.insert(out.end(), kPasteStart.begin(), kPasteStart.end());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t character = text[i];
        if (character == U'\r' || character == U'\n') {
            // CR LF is one line end.
            if (character == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            out.push_back(kCarriageReturn);
        } else if (character == U'\t') {
            out.push_back('\t');
        } else if (isControl(character)) {
            continue;
        } else if (encoding == TextEncoding::Utf8) {
            appendUtf8(character, out);
        } else {
            out.push_back(cp437Byte(character));
        }
    }
    if (bracketed) out.insert(out.end(), kPasteEnd.begin(), kPasteEnd.end());
    return out;
}

}  // namespace kov::gc
