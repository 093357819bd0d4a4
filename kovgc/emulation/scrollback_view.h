// What the window shows: the live screen, or the screen moved down by some
// lines of scrollback. Every line, kept or on the screen, has a number that
// stays with it while it moves from the screen into the scrollback (the
// scrollback's count of kept lines plus the screen row), so a selection
// made on it still names the same text after more lines scroll off.
#pragma once

#include <cstdint>

#include "kovgc/emulation/scrollback.h"
#include "kovgc/emulation/screen_model.h"

namespace kov::gc {

// Reads lines by their numbers.
class NumberedLines {
public:
    virtual ~NumberedLines() = default;
    // Empty for a line that is neither kept nor on the screen.
    virtual RowCells lineNumbered(std::int64_t number) const = 0;
    // The width of lines on the screen now.
    virtual int columns() const = 0;
    // The number of the oldest line still kept.
    virtual std::int64_t oldestLine() const = 0;
};

class ScrollbackView final : public NumberedLines {
public:
    ScrollbackView(const ScreenModel& model, const Scrollback& scrollback) : model_(model), scrollback_(scrollback) {}

    // Lines of scrollback above the screen's first row: 0 is the live screen.
    int offset() const { return offset_; }
    bool live() const { return offset_ == 0; }
    // Moves by `lines` (positive: back into the scrollback), held between the
    // live screen and the oldest line kept; true when the position changed.
    bool scrollBack(int lines);
    bool scrollTo(int offset);
    bool returnToLive() { return scrollTo(0); }
    // The furthest the view can go back.
    int maxOffset() const { return scrollback_.size(); }

    // The number of the line the window shows at this row.
    std::int64_t numberAtRow(int row) const { return firstScreenLine() - offset_ + row; }
    // The cells shown at a window row.
    RowCells rowAt(int row) const { return lineNumbered(numberAtRow(row)); }

    RowCells lineNumbered(std::int64_t number) const override;
    int columns() const override { return model_.columns(); }
    std::int64_t oldestLine() const override { return firstScreenLine() - scrollback_.size(); }
    int rows() const { return model_.rows(); }

private:
    std::int64_t firstScreenLine() const { return scrollback_.kept(); }

    const ScreenModel& model_;
    const Scrollback& scrollback_;
    int offset_ = 0;
};

}  // namespace kov::gc
