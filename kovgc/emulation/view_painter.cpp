/*
 * Paints each window row in the area through paintRowCells. The selection supplies the selected
 * columns, and their foreground and background are swapped in copies, so the view's own cells stay
 * as they are.
 */
#include "kovgc/emulation/view_painter.h"

#include <algorithm>
#include <vector>

namespace kov::gc {

void paintView(const ScrollbackView& view, const Selection& selection, GlyphText text, const CellRect& area,
               RunPainter& painter) {
    const int lastRow = std::min(area.lastRow, view.rows() - 1);
    std::vector<Rgb> foreground;
    std::vector<Rgb> background;
    for (int row = std::max(area.firstRow, 0); row <= lastRow; ++row) {
        const RowCells cells = view.rowAt(row);
        const auto selected = selection.columnsOn(view.numberAtRow(row), view, text);
        // Rows with no selection, or with one starting past the row's cells, paint unchanged.
        if (!selected || selected->first >= cells.size()) {
            paintRowCells(row, cells, area.firstColumn, area.lastColumn, painter);
            continue;
        }
        // The two vectors are reused across rows to hold the copies.
        foreground.assign(cells.foreground.begin(), cells.foreground.end());
        background.assign(cells.background.begin(), cells.background.end());
        const int last = std::min(selected->second, cells.size() - 1);
        for (int column = std::max(selected->first, 0); column <= last; ++column)
            std::swap(foreground[static_cast<std::size_t>(column)], background[static_cast<std::size_t>(column)]);
        paintRowCells(row, {cells.chars, foreground, background, cells.text}, area.firstColumn, area.lastColumn, painter);
    }
}

}  // namespace kov::gc
