// The mouse selection over the lines the window shows, live or kept: by
// character (press and drag), by word (double click) or by line (triple
// click; a line the automatic wrap continued is taken whole). Points name lines by their numbers (scrollback_view.h), so the
// selection holds the same text while lines scroll off. Its text is what the
// clipboard gets: each line's cells as Unicode, trailing blanks left off,
// lines joined by "\n" except where the automatic wrap continued a line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kovgc/emulation/scrollback_view.h"

namespace kov::gc {

struct CellPoint {
    std::int64_t line = 0;
    int column = 0;
    auto operator<=>(const CellPoint&) const = default;
};

enum class SelectBy : std::uint8_t { Character, Word, Line };

// The character a cell shows, as the screen's encoding defines it.
using GlyphText = char32_t (*)(Glyph glyph);
// Kov-32 cells hold code page 437 bytes.
char32_t cp437Text(Glyph glyph);
// Cells that hold Unicode code points.
char32_t unicodeText(Glyph glyph);

// Characters that end a word for the double click: blanks and these.
inline constexpr std::u32string_view kWordDelimiters = U" \u00A0\t\"'`()[]{}<>|;,";

struct SelectedSpan {
    CellPoint first;
    CellPoint last;  // inclusive
};

class Selection {
public:
    // A press: the selection starts at the cell. By word or line it covers
    // the word or line at once; by character it is empty until extended.
    void begin(CellPoint at, SelectBy unit);
    // A drag to this cell.
    void extendTo(CellPoint at);
    void clear() { active_ = false; }
    bool empty() const;

    // The cells covered, words and lines grown to their ends; none when empty.
    std::optional<SelectedSpan> span(const NumberedLines& lines, GlyphText text) const;
    // The columns selected on one line, inclusive.
    std::optional<std::pair<int, int>> columnsOn(std::int64_t line, const NumberedLines& lines,
                                                 GlyphText text) const;
    std::u32string text(const NumberedLines& lines, GlyphText text) const;

private:
    bool active_ = false;
    bool moved_ = false;
    SelectBy unit_ = SelectBy::Character;
    CellPoint anchor_;
    CellPoint head_;
};

}  // namespace kov::gc
