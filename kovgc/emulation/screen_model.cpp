/*
 * Keeps the screen as line buffers of glyphs, text, foreground and background colours, with
 * rowMap_ choosing the buffer for each screen row so scrolls move indices rather than cells. Every
 * change reports its cells through touch. Outside a batch, the view is invalidated at once with
 * the caret hidden; inside one, the lines' dirty spans widen, endBatch requests a single repaint,
 * and finishRepaint clears the spans. Caret hiding is counted, so hides from drawing and from a
 * hidden cursor nest. Attributes become foreground_ and background_ through the current tables.
 */
#include "kovgc/emulation/screen_model.h"

#include <algorithm>
#include <cstring>

namespace kov::gc {

namespace {

// Used whenever no view is given, so view_ is never null and no call needs to check it.
ScreenView& noView() {
    static ScreenView none;
    return none;
}

// Pairs (old colour, new colour) for the entries of a table that changed;
// when two entries held the same old colour, the first one decides.
struct ColourChanges {
    std::array<Rgb, kTableColours> from;
    std::array<Rgb, kTableColours> to;
    int count = 0;

    // Example: if entries 1 and 4 both held red and now hold blue and green, only red to blue is
    // recorded, because entry 1 comes first.
    ColourChanges(const ColourTable& before, const ColourTable& after) {
        for (int i = 0; i < kTableColours; ++i) {
            if (before[i] == after[i]) continue;
            if (std::find(from.begin(), from.begin() + count, before[i]) != from.begin() + count) continue;
            from[count] = before[i];
            to[count] = after[i];
            ++count;
        }
    }
    // All cells map at once, so a colour that becomes another entry's old
    // colour is not changed a second time.
    Rgb map(Rgb colour) const {
        // Example: with red to blue and blue to red both recorded, a red cell becomes blue and a
        // blue cell becomes red, each looked up once.
        for (int i = 0; i < count; ++i)
            if (from[i] == colour) return to[i];
        return colour;
    }
    void apply(std::span<Rgb> cells) const {
        if (count == 0) return;
        for (Rgb& cell : cells) cell = map(cell);
    }
};

}  // namespace

ScreenModel::ScreenModel(const ColourTables& tables, ScreenView* view)
    : tables_(tables), view_(view ? view : &noView()) {
    // The attribute's low nibble picks the foreground entry and its high nibble the background
    // entry.
    foreground_ = tables_.foreground[attribute_ & 0x0F];
    background_ = tables_.background[attribute_ >> 4];
    for (int i = 0; i < kLineBuffers; ++i) {
        // Row i starts in buffer i; scrolls later rotate these indices.
        rowMap_[i] = static_cast<std::uint8_t>(i);
        LineBuffer& line = lines_[i];
        line.chars.fill(kBlank);
        line.text.fill(0);
        line.foreground.fill(foreground_);
        line.background.fill(background_);
    }
}

void ScreenModel::setView(ScreenView* view) { view_ = view ? view : &noView(); }

int ScreenModel::clampRow(int row) { return std::clamp(row, 0, kLineBuffers - 1); }
int ScreenModel::clampColumn(int column) { return std::clamp(column, 0, kLineCells - 1); }

// Clamps to the buffer size, not to rows_ and columns_, then rejects an inverted rectangle: rows 5
// to 2 return false and nothing is drawn.
bool ScreenModel::clampRect(CellRect& cells) {
    cells.firstRow = clampRow(cells.firstRow);
    cells.lastRow = clampRow(cells.lastRow);
    cells.firstColumn = clampColumn(cells.firstColumn);
    cells.lastColumn = clampColumn(cells.lastColumn);
    return cells.firstRow <= cells.lastRow && cells.firstColumn <= cells.lastColumn;
}

void ScreenModel::setScreenSize(int rows, int columns) {
    // Changes only the visible size; the buffers keep their full size.
    rows_ = std::clamp(rows, 1, kLineBuffers);
    columns_ = std::clamp(columns, 1, kLineCells);
}

// --- dirty tracking and the caret

void ScreenModel::touch(const CellRect& cells) {
    // Inside a batch nothing reaches the view; the widened spans tell the later repaint what to
    // draw.
    if (batch_ != Batch::Off) {
        for (int row = cells.firstRow; row <= cells.lastRow; ++row)
            lineOfRow(row).dirty.widen(cells.firstColumn, cells.lastColumn);
        batch_ = Batch::Changed;
        return;
    }
    hideCaret();
    view_->invalidateCells(cells);
    showCaret();
}

void ScreenModel::cursorMoved() {
    if (batch_ != Batch::Off)
        caretMovedInBatch_ = true;
    else
        view_->placeCaret(cursorRow_, cursorColumn_);
}

void ScreenModel::hideCaret() {
    // Only the first of several nested hides reaches the view, and showCaret mirrors this for the
    // last show.
    if (caretHideDepth_++ == 0) view_->hideCaret();
}

void ScreenModel::showCaret() {
    if (caretHideDepth_ == 0) return;  // unbalanced show: nothing to undo
    if (--caretHideDepth_ == 0) view_->showCaret();
}

// The early return limits the cursor's own share of caretHideDepth_ to one level, so repeated
// hides cannot leave the caret stuck.
void ScreenModel::setCursorShown(bool shown) {
    if (shown == cursorShown_) return;
    cursorShown_ = shown;
    if (shown)
        showCaret();
    else
        hideCaret();
}

void ScreenModel::beep() { view_->beep(); }

void ScreenModel::beginBatch() {
    // A begin inside a batch is ignored, so batches do not nest and the first endBatch ends the
    // batch.
    if (batch_ != Batch::Off) return;
    batch_ = Batch::On;
    scrolledInBatch_ = false;
    caretMovedInBatch_ = false;
}

void ScreenModel::endBatch() {
    if (batch_ == Batch::Off) return;
    const bool changed = batch_ == Batch::Changed;
    batch_ = Batch::Off;
    scrolledInBatch_ = false;
    if (changed) {
        // repaintPending_ stays set until finishRepaint clears it together with the dirty spans.
        repaintPending_ = true;
        view_->requestRepaint();
    }
    // The caret moves only once, to wherever the batch left the cursor.
    if (caretMovedInBatch_) view_->placeCaret(cursorRow_, cursorColumn_);
    caretMovedInBatch_ = false;
}

void ScreenModel::finishRepaint() {
    for (LineBuffer& line : lines_) line.dirty = DirtySpan{};
    repaintPending_ = false;
}

void ScreenModel::invalidateAll() {
    hideCaret();
    view_->invalidateAll();
    showCaret();
}

void ScreenModel::forgetScrolledOffLines() {
    if (scrolledOff_ != nullptr) scrolledOff_->clear();
    invalidateAll();
}

// --- cursor

void ScreenModel::moveCursor(int row, int column) {
    // The caret sits under the old cell; redraw its neighbourhood.
    touch({cursorRow_, cursorRow_, std::max(cursorColumn_ - 1, 0), std::min(cursorColumn_ + 1, kLineCells - 1)});
    // The target is clamped to the buffers, so an out-of-range address lands on the nearest edge
    // cell.
    cursorRow_ = clampRow(row);
    cursorColumn_ = clampColumn(column);
    cursorMoved();
}

void ScreenModel::carriageReturn() {
    // Returns without reporting a move when the cursor is already at column 0.
    if (cursorColumn_ == 0) return;
    cursorColumn_ = 0;
    cursorMoved();
}

void ScreenModel::lineFeed() {
    // At the last visible row the screen scrolls instead and the cursor stays where it is.
    if (cursorRow_ == rows_ - 1) {
        scrollScreenUp();
        return;
    }
    // A cursor between rows_ and the last buffer row still moves down without any scroll.
    if (cursorRow_ == kLineBuffers - 1) return;  // below a shrunk screen
    ++cursorRow_;
    cursorMoved();
}

void ScreenModel::backspace() {
    if (cursorColumn_ == 0) return;
    --cursorColumn_;
    cursorMoved();
}

// --- text

void ScreenModel::write(std::span<const std::uint8_t> text) {
    if (text.empty()) return;
    const int column = cursorColumn_;
    // Text past the end of the buffer line is dropped. Example: five bytes at column kLineCells -
    // 3 store three and leave the cursor on kLineCells - 1, the last cell, not past it.
    const int stored = static_cast<int>(std::min<std::size_t>(text.size(), kLineCells - column));
    LineBuffer& line = lineOfRow(cursorRow_);
    std::memcpy(line.chars.data() + column, text.data(), stored);
    // Zeroing the text plane leaves these cells with a glyph byte but no char32_t text, unlike
    // writeText, which copies text in.
    std::fill_n(line.text.data() + column, stored, char32_t{0});
    std::fill_n(line.foreground.data() + column, stored, foreground_);
    std::fill_n(line.background.data() + column, stored, background_);
    touch({cursorRow_, cursorRow_, column, column + stored - 1});
    cursorColumn_ = std::min(column + stored, kLineCells - 1);
    cursorMoved();
}

void ScreenModel::writeText(std::span<const std::uint8_t> glyphs, std::span<const char32_t> text) {
    if (glyphs.empty()) return;
    const int column = cursorColumn_;
    // Stops at the shorter of the two spans as well as at the line end.
    const int stored = static_cast<int>(std::min({glyphs.size(), text.size(), std::size_t(kLineCells - column)}));
    LineBuffer& line = lineOfRow(cursorRow_);
    std::memcpy(line.chars.data() + column, glyphs.data(), stored);
    std::copy_n(text.data(), stored, line.text.data() + column);
    std::fill_n(line.foreground.data() + column, stored, foreground_);
    std::fill_n(line.background.data() + column, stored, background_);
    touch({cursorRow_, cursorRow_, column, column + stored - 1});
    cursorColumn_ = std::min(column + stored, kLineCells - 1);
    cursorMoved();
}

void ScreenModel::insertBlanks(int count) {
    // Works within the visible width columns_, not the buffer width.
    const int last = columns_ - 1;
    if (cursorColumn_ > last || count <= 0) return;
    count = std::min(count, last - cursorColumn_ + 1);
    LineBuffer& line = lineOfRow(cursorRow_);
    // Example: with 80 columns, cursor 70 and count 3, moved is 7: cells 70-76 go to 73-79 and
    // 70-72 are blanked. copy_backward is needed because source and destination overlap to the
    // right.
    const int moved = last + 1 - cursorColumn_ - count;
    auto shift = [&](auto& cells) {
        std::copy_backward(cells.begin() + cursorColumn_, cells.begin() + cursorColumn_ + moved,
                           cells.begin() + last + 1);
    };
    shift(line.chars);
    shift(line.text);
    shift(line.foreground);
    shift(line.background);
    // The new cells get the current background, while their foreground entries keep the values
    // already there.
    blankCells(line, cursorColumn_, cursorColumn_ + count - 1, true);
    touch({cursorRow_, cursorRow_, cursorColumn_, last});
}

void ScreenModel::deleteCells(int count) {
    const int last = columns_ - 1;
    if (cursorColumn_ > last || count <= 0) return;
    count = std::min(count, last - cursorColumn_ + 1);
    LineBuffer& line = lineOfRow(cursorRow_);
    // Example: with 80 columns, cursor 70 and count 3, cells 73-79 move to 70-76 and cells 77-79
    // are blanked; a forward copy works because the destination lies to the left.
    auto shift = [&](auto& cells) {
        std::copy(cells.begin() + cursorColumn_ + count, cells.begin() + last + 1, cells.begin() + cursorColumn_);
    };
    shift(line.chars);
    shift(line.text);
    shift(line.foreground);
    shift(line.background);
    blankCells(line, last - count + 1, last, true);
    touch({cursorRow_, cursorRow_, cursorColumn_, last});
}

// --- clearing

void ScreenModel::blankCells(LineBuffer& line, int firstColumn, int lastColumn, bool background) {
    // Never writes the foreground plane, and writes the background only when asked, so rectangle
    // scrolls keep the colours already in place.
    const int count = lastColumn - firstColumn + 1;
    std::fill_n(line.chars.data() + firstColumn, count, kBlank);
    std::fill_n(line.text.data() + firstColumn, count, char32_t{0});
    if (background) std::fill_n(line.background.data() + firstColumn, count, background_);
}

void ScreenModel::clear(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    CellRect cells{firstRow, lastRow, firstColumn, lastColumn};
    if (!clampRect(cells)) return;
    for (int row = cells.firstRow; row <= cells.lastRow; ++row)
        blankCells(lineOfRow(row), cells.firstColumn, cells.lastColumn, true);
    touch(cells);
}

void ScreenModel::clearToEndOfLine() {
    const int last = columns_ - 1;
    if (cursorColumn_ > last) return;
    LineBuffer& line = lineOfRow(cursorRow_);
    blankCells(line, cursorColumn_, last, true);
    // Unlike clear, this also sets the erased cells' foreground to the current one.
    std::fill(line.foreground.begin() + cursorColumn_, line.foreground.begin() + last + 1, foreground_);
    touch({cursorRow_, cursorRow_, cursorColumn_, last});
}

void ScreenModel::clearToEndOfScreen() {
    clearToEndOfLine();
    // Rows below are cleared across the whole buffer width, whereas the cursor row stops at
    // columns_.
    if (cursorRow_ < kLineBuffers - 1) clear(cursorRow_ + 1, kLineBuffers - 1, 0, kLineCells - 1);
}

void ScreenModel::clearScreen() { clear(0, kLineBuffers - 1, 0, kLineCells - 1); }

// --- scrolling

void ScreenModel::scrolled(const CellRect& band, ScrollDirection direction, const CellRect& redraw) {
    // The flag is set only here and cleared only by beginBatch and endBatch.
    if (batch_ != Batch::Off) scrolledInBatch_ = true;
    hideCaret();
    // The view shifts the band's pixels itself, so only the redraw rectangle is touched; for a
    // full-width scroll that is just the blanked row.
    view_->scrollCells(band, direction);
    showCaret();
    touch(redraw);
}

void ScreenModel::scrollUp(int firstRow, int lastRow) {
    CellRect band{firstRow, lastRow, 0, kLineCells - 1};
    if (!clampRect(band)) return;
    // Only a scroll of the whole screen from the top hands the departing line to scrolledOff_; an
    // inner region does not.
    if (scrolledOff_ != nullptr && band.firstRow == 0 && band.lastRow >= rows_ - 1)
        scrolledOff_->keep(lineOfRow(0), columns_);
    auto first = rowMap_.begin() + band.firstRow;
    // Example: band rows 2-4 holding buffers b2, b3, b4 become b3, b4, b2, and b2 is then blanked
    // as the new bottom row.
    std::rotate(first, first + 1, rowMap_.begin() + band.lastRow + 1);
    blankCells(lineOfRow(band.lastRow), 0, kLineCells - 1, true);
    scrolled(band, ScrollDirection::Up, {band.lastRow, band.lastRow, 0, kLineCells - 1});
}

void ScreenModel::scrollDown(int firstRow, int lastRow) {
    CellRect band{firstRow, lastRow, 0, kLineCells - 1};
    if (!clampRect(band)) return;
    auto last = rowMap_.begin() + band.lastRow;
    // Rotates the other way: b2, b3, b4 become b4, b2, b3, and b4 is blanked as the new top row.
    std::rotate(rowMap_.begin() + band.firstRow, last, last + 1);
    blankCells(lineOfRow(band.firstRow), 0, kLineCells - 1, true);
    scrolled(band, ScrollDirection::Down, {band.firstRow, band.firstRow, 0, kLineCells - 1});
}

void ScreenModel::scrollRectangleUp(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    CellRect band{firstRow, lastRow, firstColumn, lastColumn};
    if (!clampRect(band)) return;
    const int first = band.firstColumn;
    const int count = band.lastColumn - first + 1;
    // Copies top-down so each row reads its lower neighbour before that neighbour is overwritten.
    for (int row = band.firstRow; row < band.lastRow; ++row) {
        LineBuffer& to = lineOfRow(row);
        const LineBuffer& from = lineOfRow(row + 1);
        std::copy_n(from.chars.data() + first, count, to.chars.data() + first);
        std::copy_n(from.text.data() + first, count, to.text.data() + first);
        std::copy_n(from.background.data() + first, count, to.background.data() + first);
    }
    // The vacated bottom row keeps its background colours.
    blankCells(lineOfRow(band.lastRow), first, band.lastColumn, false);
    // Foreground colours stay in place, so the shifted pixels are stale:
    // the whole band is redrawn.
    scrolled(band, ScrollDirection::Up, band);
}

void ScreenModel::scrollRectangleDown(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    CellRect band{firstRow, lastRow, firstColumn, lastColumn};
    if (!clampRect(band)) return;
    const int first = band.firstColumn;
    const int count = band.lastColumn - first + 1;
    // Copies bottom-up for the mirror-image reason of scrollRectangleUp.
    for (int row = band.lastRow; row > band.firstRow; --row) {
        LineBuffer& to = lineOfRow(row);
        const LineBuffer& from = lineOfRow(row - 1);
        std::copy_n(from.chars.data() + first, count, to.chars.data() + first);
        std::copy_n(from.text.data() + first, count, to.text.data() + first);
        std::copy_n(from.background.data() + first, count, to.background.data() + first);
    }
    blankCells(lineOfRow(band.firstRow), first, band.lastColumn, false);
    scrolled(band, ScrollDirection::Down, band);
}

// --- colours

void ScreenModel::setAttribute(std::uint8_t attribute) {
    attribute_ = attribute;
    foreground_ = tables_.foreground[attribute & 0x0F];
    background_ = tables_.background[attribute >> 4];
}

void ScreenModel::replaceColourTables(const ColourTables& tables) {
    // Both diffs are taken before tables_ is replaced, so stored colours map from old values to
    // new.
    const ColourChanges foreground(tables_.foreground, tables.foreground);
    const ColourChanges background(tables_.background, tables.background);
    for (LineBuffer& line : lines_) {
        foreground.apply(line.foreground);
        background.apply(line.background);
    }
    // The current colours are mapped the same way rather than recomputed from attribute_.
    foreground_ = foreground.map(foreground_);
    background_ = background.map(background_);
    tables_ = tables;
    invalidateAll();
}

int ScreenModel::countCells(ColourPlane plane, Rgb colour) const {
    int count = 0;
    // Counts only the visible rows_ by columns_ cells.
    for (int row = 0; row < rows_; ++row) {
        const LineBuffer& line = lineAtRow(row);
        const auto& cells = plane == ColourPlane::Foreground ? line.foreground : line.background;
        count += static_cast<int>(std::count(cells.begin(), cells.begin() + columns_, colour));
    }
    return count;
}

}  // namespace kov::gc
