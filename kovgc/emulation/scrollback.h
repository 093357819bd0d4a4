// The scrollback: the lines that scrolled off the top of the whole screen,
// newest last, up to a number of lines the user sets (10,000 by default).
// Each line keeps the cells it had on the screen, in the screen model's own
// cell type, so what the screen can hold the scrollback can hold too. Full,
// it drops its oldest line for each new one and reuses that line's storage.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kovgc/emulation/screen_model.h"

namespace kov::gc {

// What one cell of a line holds, as the screen model stores it.
using Glyph = decltype(LineBuffer::chars)::value_type;

inline constexpr int kDefaultScrollbackLines = 10000;
// Held to this, so a setting cannot ask for unbounded memory.
inline constexpr int kMaxScrollbackLines = 1000000;
inline constexpr const char* kScrollbackSetting = "ScrollbackLines";

// One line's cells: spans of the same length (the text one may be empty:
// no cell has Unicode text).
struct RowCells {
    std::span<const Glyph> chars;
    std::span<const Rgb> foreground;
    std::span<const Rgb> background;
    std::span<const char32_t> text;

    // The cell's character: its Unicode text where it has one, else its
    // glyph as `glyphText` reads it; 0 for the right half of a wide one.
    template <typename GlyphText>
    char32_t character(int column, GlyphText glyphText) const {
        const auto at = static_cast<std::size_t>(column);
        const char32_t unicode = at < text.size() ? text[at] : 0;
        if (unicode == 0) return glyphText(chars[at]);
        return (unicode & cell_text::kWideRight) != 0 ? 0 : cell_text::codePoint(unicode);
    }

    int size() const { return static_cast<int>(chars.size()); }
};

// The screen row's first `columns` cells.
RowCells rowCells(const LineBuffer& line, int columns);

class Scrollback final : public ScrolledOffLines {
public:
    explicit Scrollback(int capacity = kDefaultScrollbackLines);

    // Held to 0..kMaxScrollbackLines; the newest lines stay.
    void setCapacity(int lines);
    int capacity() const { return capacity_; }
    int size() const { return count_; }
    // Lines ever kept: the line at index i (0 = oldest kept) is the
    // (kept() - size() + i)-th, a number that stays with the line.
    std::int64_t kept() const { return kept_; }

    void keep(const LineBuffer& line, int columns) override;
    // Index 0 is the oldest line kept; outside 0..size()-1, an empty row.
    RowCells line(int index) const;
    void clear() override;

private:
    struct Line {
        std::vector<Glyph> chars;
        std::vector<char32_t> text;
        std::vector<Rgb> foreground;
        std::vector<Rgb> background;
    };

    int capacity_;
    std::vector<Line> lines_;  // a ring: the oldest at first_
    int first_ = 0;
    int count_ = 0;
    std::int64_t kept_ = 0;
};

// The setting's value, held to the limits; the default when missing or not a number.
int scrollbackLinesFrom(const std::optional<std::string>& setting);

}  // namespace kov::gc
