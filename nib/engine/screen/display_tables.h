// How each byte of text is shown on the screen: two tables of 256 entries,
// each a display text of up to 5 cells. Text windows use the key-name table
// (bytes 0x80..0xBB carry the names of keypad keys in recorded key streams);
// messages and prompts use the hexadecimal table. A tab has width 0 in both:
// the writer expands it to the next tab stop.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/status.h"

namespace nib {

struct DisplayEntry {
    std::array<std::uint8_t, 5> text{};
    std::uint8_t width = 0;

    std::span<const std::uint8_t> cells() const { return {text.data(), width}; }
};

using DisplayTable = std::array<DisplayEntry, 256>;

enum class DisplayTableKind : std::uint8_t { KeyNames, Hexadecimal };

const DisplayTable& keyNameTable();
const DisplayTable& hexadecimalTable();
const DisplayTable& displayTable(DisplayTableKind kind);

inline constexpr std::uint8_t kTab = 0x09;
inline constexpr int kDefaultTabWidth = 8;
inline constexpr int kMaximumTabWidth = 40;

// Tab stops every `width` columns, counted from column 1.
class TabStops {
public:
    // 1..40 sets the width; anything else is refused with "Invalid tab stop
    // requested" and leaves it as it was.
    kov::Status set(int width);
    int width() const { return width_; }
    // The column after a tab that starts at `column` (1-based).
    int columnAfterTab(int column) const { return ((column - 1) / width_ + 1) * width_ + 1; }

private:
    int width_ = kDefaultTabWidth;
};

// The table in use and a stack of up to 3 saved choices. Pushing beyond 3
// replaces the selection without saving it (the oldest choices stay), and a
// pop on an empty stack keeps the current table, so a mismatched pair can
// never leave the stack out of its bounds.
class DisplayTableStack {
public:
    static constexpr int kDepth = 3;

    // Saves the current choice and selects the key-name table, or the
    // hexadecimal table when `hex` is set.
    void push(bool hex);
    void pop();
    DisplayTableKind current() const { return current_; }
    const DisplayTable& table() const { return displayTable(current_); }
    int depth() const { return depth_; }

private:
    DisplayTableKind current_ = DisplayTableKind::KeyNames;
    std::array<DisplayTableKind, kDepth> saved_{};
    int depth_ = 0;
};

// The columns that `text` occupies when it starts at `startColumn`: the sum
// of the entries' widths, a tab counting up to the next tab stop.
int displayWidth(const DisplayTable& table, const TabStops& tabs, std::span<const std::uint8_t> text,
                 int startColumn);

}  // namespace nib
