/*
 * Translates incoming bytes to glyph codes through four designator slots, GL and GR locking
 * shifts, and a single shift that covers one character. Each change to a designation or a locking
 * shift calls selectionChanged, which rebuilds the 256-entry current_ map, so a plain byte costs
 * one lookup. A pending single shift bypasses that map for one character only. The two DEC maps
 * apply range tables to the low seven bits, and every other set maps each byte to itself.
 */
#include "kovgc/emulation/character_sets.h"

#include <algorithm>

namespace kov::gc {

namespace {

constexpr GlyphMap identityMap() {
    GlyphMap map{};
    for (int byte = 0; byte < 256; ++byte) map[byte] = static_cast<std::uint8_t>(byte);
    return map;
}

// Applies the ranges to the low 7 bits of every byte, so an 8-bit character
// reaches the same entry as its 7-bit twin.
template <std::size_t N>
constexpr GlyphMap mapFromRanges(const GlyphRange (&ranges)[N]) {
    GlyphMap map = identityMap();
    for (int byte = 0; byte < 256; ++byte) {
        // For example, 0xEA masks to 0x6A, 'j', and gets the same glyph as 'j', which the
        // static_assert expecting 0xD9 checks.
        const int low = byte & 0x7F;
        for (const GlyphRange& range : ranges)
            if (range.first <= low && low <= range.last) map[byte] = range.glyph;
    }
    return map;
}

constexpr GlyphMap kIdentity = identityMap();
constexpr GlyphMap kSupplementalMap = mapFromRanges(kDecSupplemental);
constexpr GlyphMap kGraphicsMap = mapFromRanges(kDecSpecialGraphics);

static_assert(kGraphicsMap['l'] == 0xDA && kGraphicsMap['q'] == 0xC4 && kGraphicsMap['k'] == 0xBF);
static_assert(kGraphicsMap[0xEA] == 0xD9 && kGraphicsMap['A'] == 'A');
static_assert(kSupplementalMap[0x20] == 0x00 && kSupplementalMap[0xE7] == 0x80);

}  // namespace

const GlyphMap& glyphMapOf(CharacterSet set) {
    switch (set) {
    case CharacterSet::DecSupplemental: return kSupplementalMap;
    case CharacterSet::DecSpecialGraphics: return kGraphicsMap;
    case CharacterSet::Ascii:
    case CharacterSet::Uk: break;
    }
    // Ascii and Uk both fall through to the identity map, so here they translate the same way.
    return kIdentity;
}

// Fills current_ from the default slots and shifts, so translate works before any designation is
// made.
CharacterSets::CharacterSets() { selectionChanged(); }

void CharacterSets::designate(int designator, CharacterSet set) {
    // The & 3 folds any designator number into the four slots; for example, 5 selects slot 1.
    designators_[designator & 3] = set;
    translationActive_ = true;
    selectionChanged();
}

void CharacterSets::lockGL(int designator) {
    gl_ = designator & 3;
    translationActive_ = true;
    selectionChanged();
}

void CharacterSets::lockGR(int designator) {
    gr_ = designator & 3;
    translationActive_ = true;
    selectionChanged();
}

void CharacterSets::singleShift(int designator) {
    ss_ = designator & 3;
    singleShiftPending_ = true;
    // There is no rebuild here, because the single shift is applied in translate and not through
    // current_.
    translationActive_ = true;
}

void CharacterSets::selectionChanged() {
    const GlyphMap& seven = glyphMapOf(designators_[gl_]);
    // When eightBitTakesGR is false, high bytes also use the GL set.
    const GlyphMap& eight = eightBitTakesGR() ? glyphMapOf(designators_[gr_]) : seven;
    for (int byte = 0; byte < 0x80; ++byte) current_[byte] = seven[byte];
    for (int byte = 0x80; byte < 0x100; ++byte) current_[byte] = eight[byte];
    // Records whether 0x20..0x7E still map to themselves, and is recomputed with every rebuild of
    // current_.
    printableAsciiUnchanged_ = std::equal(current_.begin() + 0x20, current_.begin() + 0x7F, kIdentity.begin() + 0x20);
}

std::uint8_t CharacterSets::translate(std::uint8_t character) {
    // A high byte that GR handles does not use up the pending shift, which then stays for a later
    // byte.
    if (singleShiftPending_ && !((character & 0x80) && eightBitTakesGR())) {
        singleShiftPending_ = false;
        return glyphMapOf(designators_[ss_])[character];
    }
    return current_[character];
}

void CharacterSets::translate(std::span<const std::uint8_t> characters, std::uint8_t* glyphs) {
    std::size_t at = 0;
    // Only the leading bytes go through the per-byte path, until the shift is used up; the rest
    // index current_ directly.
    while (singleShiftPending_ && at < characters.size()) {
        glyphs[at] = translate(characters[at]);
        ++at;
    }
    for (; at < characters.size(); ++at) glyphs[at] = current_[characters[at]];
}

}  // namespace kov::gc
