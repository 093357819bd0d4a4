#include "kovgc/emulation/screen_painter.h"

#include <algorithm>

namespace kov::gc {

namespace {

void paintRow(const ScreenModel& model, int row, int firstColumn, int lastColumn, RunPainter& painter) {
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, model.columns() - 1);
    const LineBuffer& line = model.lineAtRow(row);
    int start = firstColumn;
    while (start <= lastColumn) {
        const Rgb foreground = line.foreground[start];
        const Rgb background = line.background[start];
        int end = start + 1;
        while (end <= lastColumn && line.foreground[end] == foreground && line.background[end] == background) ++end;
        const auto count = static_cast<std::size_t>(end - start);
        painter.drawRun({row, start, std::span(line.chars).subspan(start, count),
                         std::span(line.text).subspan(start, count), foreground, background});
        start = end;
    }
}

}  // namespace

void paintCells(const ScreenModel& model, const CellRect& area, RunPainter& painter) {
    const int lastRow = std::min(area.lastRow, model.rows() - 1);
    for (int row = std::max(area.firstRow, 0); row <= lastRow; ++row)
        paintRow(model, row, area.firstColumn, area.lastColumn, painter);
}

}  // namespace kov::gc
