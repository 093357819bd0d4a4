/*
 * Merges the tick's damage into one bounding rectangle of cells and hands it, or a full redraw, to
 * the surface at flush.
 */
#include "kovgc/session/repaint_collector.h"

#include <algorithm>

namespace kov {

void RepaintCollector::widen(const gc::CellRect& cells) {
    if (!damage_) {
        damage_ = cells;
        return;
    }
    damage_->firstRow = std::min(damage_->firstRow, cells.firstRow);
    damage_->lastRow = std::max(damage_->lastRow, cells.lastRow);
    damage_->firstColumn = std::min(damage_->firstColumn, cells.firstColumn);
    damage_->lastColumn = std::max(damage_->lastColumn, cells.lastColumn);
}

void RepaintCollector::flush(gc::ScreenModel& model) {
    // The dirty spans are read only when a repaint was asked for; each row's span widens the
    // damage, and then the model clears them.
    if (spansWaiting_ || model.repaintPending()) {
        for (int row = 0; row < model.rows(); ++row) {
            const gc::DirtySpan& span = model.lineAtRow(row).dirty;
            if (!span.empty()) widen({row, row, span.first, span.last});
        }
        model.finishRepaint();
        spansWaiting_ = false;
    }
    if (all_) surface_.updateAll();
    else if (damage_) surface_.updateCells(*damage_);
    // Both are reset so the next tick starts with no damage.
    all_ = false;
    damage_.reset();
}

}  // namespace kov
