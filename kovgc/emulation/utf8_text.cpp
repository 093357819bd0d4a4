#include "kovgc/emulation/utf8_text.h"

#include "kovgc/emulation/screen_model.h"

namespace kov::gc {

namespace {

constexpr char32_t kReplacement = cell_text::kReplacement;

// Each character's glyph, the lowest byte where two bytes show the same
// character; ASCII's printable characters are their own glyphs.
constexpr std::array<std::uint8_t, glyph_table::kEnd> buildGlyphTable() {
    std::array<std::uint8_t, glyph_table::kEnd> glyphs{};
    glyphs.fill('?');
    for (int byte = 255; byte > 0; --byte) {
        if (byte >= 0x20 && byte < 0x7F) continue;
        glyphs[cells::kCp437ToUnicode[byte]] = static_cast<std::uint8_t>(byte);
    }
    for (int byte = 0x20; byte < 0x7F; ++byte) glyphs[byte] = static_cast<std::uint8_t>(byte);
    return glyphs;
}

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
    out[0] = validCharacter(value_, minimum_) ? value_ : kReplacement;
    return 1;
}

int Utf8Decoder::start(std::uint8_t byte, char32_t& out) {
    const Utf8Lead lead = utf8Lead(byte);
    if (lead.continuations == 0) {
        out = byte;
        return 1;
    }
    if (lead.continuations < 0) {
        // A continuation byte with nothing under way, or 0xF8-0xFF.
        out = kReplacement;
        return 1;
    }
    value_ = lead.value;
    needed_ = lead.continuations;
    minimum_ = lead.minimum;
    return 0;
}

bool Utf8Decoder::flush(char32_t& out) {
    if (needed_ == 0) return false;
    needed_ = 0;
    out = kReplacement;
    return true;
}

constinit const std::array<std::uint8_t, glyph_table::kEnd> glyph_table::kGlyphs = buildGlyphTable();

}  // namespace kov::gc
