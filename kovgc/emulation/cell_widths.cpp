/*
 * Builds the two-level width table at compile time. Rows 0, 1 and 2 are filled with widths 0, 1
 * and 2 and are shared by uniform blocks. Each mixed block gets a row of its own, and then the
 * wide ranges and the zero-width ranges are written into those rows. cellWidth in the header reads
 * the result with two loads.
 */
#include "kovgc/emulation/cell_widths.h"

namespace kov::gc::width_table {

namespace {

constexpr Table buildTable() {
    Table table{};
    for (std::size_t row = 0; row < kSharedRows; ++row)
        for (char32_t at = 0; at < kBlockSize; ++at)
            table.widths[row * kBlockSize + at] = static_cast<std::uint8_t>(row);
    // Every block that the ranges cut gets a row of its own, of 1s at first.
    const std::array<std::uint8_t, kBlocks> widths = blockWidths();
    std::size_t next = kSharedRows;
    for (std::size_t block = 0; block < kBlocks; ++block) {
        if (widths[block] != kMixed) {
            // The width of a uniform block doubles as its shared row number, because row r holds
            // width r throughout.
            table.rowOfBlock[block] = widths[block];
            continue;
        }
        // Rows are handed out in block order, one per mixed block, so their number matches
        // countMixedBlocks and so stays within kRows.
        table.rowOfBlock[block] = static_cast<std::uint8_t>(next);
        for (char32_t at = 0; at < kBlockSize; ++at) table.widths[next * kBlockSize + at] = 1;
        ++next;
    }
    // Then the ranges' characters in those rows, zero-width last so that it wins.
    auto fill = [&](const CodePointRange& range, std::uint8_t width) {
        for (char32_t block = range.first / kBlockSize; block <= range.last / kBlockSize; ++block) {
            if (widths[block] != kMixed) continue;
            const char32_t first = block == range.first / kBlockSize ? range.first : block * kBlockSize;
            const char32_t last = block == range.last / kBlockSize ? range.last : (block + 1) * kBlockSize - 1;
            const std::size_t row = table.rowOfBlock[block];
            // Masking keeps the offset inside the block; for example, 0x0301 goes to offset 0x01
            // of block 3's row.
            for (char32_t point = first; point <= last; ++point)
                table.widths[row * kBlockSize + (point & (kBlockSize - 1))] = width;
        }
    };
    for (const CodePointRange& range : kWideRanges) fill(range, 2);
    // The zero-width ranges are written after the wide ones, so a code point in both lists ends at
    // 0.
    for (const CodePointRange& range : kZeroWidthRanges) fill(range, 0);
    return table;
}

}  // namespace

constinit const Table kTable = buildTable();

}  // namespace kov::gc::width_table
