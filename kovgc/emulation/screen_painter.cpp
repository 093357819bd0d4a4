/*
 * Splits each screen row into runs of adjacent cells that share foreground and background, and
 * hands every run to the RunPainter from left to right. paintCells limits the area's rows to the
 * screen and reads each row through rowCells, which stops at the screen's columns. paintRowCells
 * then limits the columns to the cells that row has.
 */
#include "kovgc/emulation/screen_painter.h"

#include <algorithm>

namespace kov::gc {

void paintRowCells(int row, const RowCells& cells, int firstColumn, int lastColumn, RunPainter& painter) {
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, cells.size() - 1);
    int start = firstColumn;
    while (start <= lastColumn) {
        const Rgb foreground = cells.foreground[static_cast<std::size_t>(start)];
        const Rgb background = cells.background[static_cast<std::size_t>(start)];
        // The run grows while the next cell keeps both colours. For example, colours A A B on
        // columns 0..2 give two runs: columns 0-1 and column 2.
        int end = start + 1;
        while (end <= lastColumn && cells.foreground[static_cast<std::size_t>(end)] == foreground &&
               cells.background[static_cast<std::size_t>(end)] == background)
            ++end;
        const auto from = static_cast<std::size_t>(start);
        const auto count = static_cast<std::size_t>(end - start);
        painter.drawRun({row, start, cells.chars.subspan(from, count), cells.text.subspan(from, count), foreground,
                         background});
        start = end;
    }
}

void paintCells(const ScreenModel& model, const CellRect& area, RunPainter& painter) {
    const int lastRow = std::min(area.lastRow, model.rows() - 1);
    for (int row = std::max(area.firstRow, 0); row <= lastRow; ++row)
        paintRowCells(row, rowCells(model.lineAtRow(row), model.columns()), area.firstColumn, area.lastColumn, painter);
}

}  // namespace kov::gc
