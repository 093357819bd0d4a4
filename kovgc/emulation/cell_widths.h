// How many cells a character takes on a UTF-8 host's screen: the ranges of
// zero-width and of wide characters, and a two-level table built from them
// at compile time, so that a character's width is two loads rather than a
// search of the ranges for every character drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kov::gc {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Characters that take no cell of their own: combining marks, joiners,
// variation selectors. Sorted; where a character is in both lists, it is
// zero-width.
inline constexpr CodePointRange kZeroWidthRanges[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
    {0x2028, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// East Asian wide and full-width characters, and the emoji blocks. Sorted.
inline constexpr CodePointRange kWideRanges[] = {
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

namespace width_table {

// Code points in blocks of 256: the first level gives each block the row of
// the second level that holds its widths. Most blocks have one width for
// every character in them and share the first three rows (widths 0, 1, 2);
// a block that the ranges cut has a row of its own.
inline constexpr int kBlockBits = 8;
inline constexpr char32_t kBlockSize = char32_t{1} << kBlockBits;
inline constexpr char32_t kCodePointEnd = 0x110000;
inline constexpr std::size_t kBlocks = kCodePointEnd / kBlockSize;
inline constexpr std::uint8_t kMixed = 0xFF;
inline constexpr std::size_t kSharedRows = 3;

// Each block's one width, or kMixed.
constexpr std::array<std::uint8_t, kBlocks> blockWidths() {
    std::array<std::uint8_t, kBlocks> widths{};
    widths.fill(1);
    auto mark = [&widths](const CodePointRange& range, std::uint8_t width) {
        for (char32_t block = range.first / kBlockSize; block <= range.last / kBlockSize; ++block) {
            const bool whole = range.first <= block * kBlockSize && range.last >= (block + 1) * kBlockSize - 1;
            std::uint8_t& at = widths[block];
            // Zero-width ranges are marked last and win over wide ones.
            if (whole) at = width == 0 || at != kMixed ? width : kMixed;
            else if (at != width) at = kMixed;
        }
    };
    for (const CodePointRange& range : kWideRanges) mark(range, 2);
    for (const CodePointRange& range : kZeroWidthRanges) mark(range, 0);
    return widths;
}

constexpr std::size_t countMixedBlocks() {
    std::size_t count = 0;
    for (std::uint8_t width : blockWidths()) count += width == kMixed;
    return count;
}

inline constexpr std::size_t kRows = kSharedRows + countMixedBlocks();
static_assert(kRows <= 256, "a row number must fit in a byte");

struct Table {
    std::array<std::uint8_t, kBlocks> rowOfBlock;
    std::array<std::uint8_t, kRows * kBlockSize> widths;
};

// Defined in cell_widths.cpp, built when compiled.
extern const Table kTable;

}  // namespace width_table

// 0 for combining marks and other zero-width characters, 2 for East Asian
// wide and full-width characters and emoji, else 1.
inline int cellWidth(char32_t codePoint) {
    using namespace width_table;
    if (codePoint >= kCodePointEnd) return 1;
    return kTable.widths[kTable.rowOfBlock[codePoint >> kBlockBits] * kBlockSize + (codePoint & (kBlockSize - 1))];
}

}  // namespace kov::gc
