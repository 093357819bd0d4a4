/*
 * Keeps the view's offset between 0 and the scrollback's size, and reads lines by number. A number
 * at or past the first screen line's maps to a screen row; an earlier one maps to a scrollback
 * index, where -1 is the newest kept line.
 */
#include "kovgc/emulation/scrollback_view.h"

#include <algorithm>

namespace kov::gc {

bool ScrollbackView::scrollBack(int lines) {
    // Summed as long long so that a large count cannot overflow an int before the clamp.
    const long long target = static_cast<long long>(offset_) + lines;
    return scrollTo(static_cast<int>(std::clamp<long long>(target, 0, maxOffset())));
}

bool ScrollbackView::scrollTo(int offset) {
    offset = std::clamp(offset, 0, maxOffset());
    if (offset == offset_) return false;
    offset_ = offset;
    return true;
}

RowCells ScrollbackView::lineNumbered(std::int64_t number) const {
    const std::int64_t screenRow = number - firstScreenLine();
    if (screenRow >= 0) {
        if (screenRow >= model_.rows()) return {};
        return rowCells(model_.lineAtRow(static_cast<int>(screenRow)), model_.columns());
    }
    const std::int64_t index = scrollback_.size() + screenRow;
    if (index < 0) return {};
    return scrollback_.line(static_cast<int>(index));
}

}  // namespace kov::gc
