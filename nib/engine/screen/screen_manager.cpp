/*
 * Keeps up to 32 windows in slots, each with its own image of characters and video bits covering
 * its whole rectangle (borders included), a dirty flag per image row and a map from text rows to
 * image rows. Writes only change an image and mark rows dirty. flush composes the dirty rows of
 * uncovered windows into screen_ in raise order, then hands the changed screen rows and the caret
 * to the EditorWindow. Rectangles and text positions count from 1; image and screen_ indices count
 * from 0.
 */
#include "nib/engine/screen/screen_manager.h"

#include <algorithm>
#include <new>

#include "nib/engine/screen/screen_status.h"

namespace nib {

namespace {

constexpr std::uint8_t kBlank = ' ';

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

ScreenManager::ScreenManager(EditorWindow& window) : window_(window) {
    screen_.rows = kScreenRows;
    screen_.columns = columns_;
    screen_.cells.assign(static_cast<std::size_t>(kScreenRows * columns_), ScreenCell{});
}

ScreenManager::~ScreenManager() = default;

// Any later call fails without touching the screen. A width outside 1..132 is clamped, and the
// image is rebuilt blank with every row marked, so the first flush hands over the whole screen.
kov::Status ScreenManager::initScreen(unsigned options, int columns) {
    if (initialised_) return status::kDuplicateInitialization;
    initialised_ = true;
    options_ = options;
    columns_ = std::clamp(columns, 1, kMaximumScreenColumns);
    screen_.columns = columns_;
    screen_.cells.assign(static_cast<std::size_t>(kScreenRows * columns_), ScreenCell{});
    markScreenRows(0, kScreenRows - 1);
    return kov::kSuccess;
}

kov::Status ScreenManager::checkIndex(int index) const {
    if (index < 0 || index >= kWindowSlots) return status::kInvalidWindowIndex;
    if (!slots_[static_cast<std::size_t>(index)]) return status::kUnassignedWindowIndex;
    return kov::kSuccess;
}

const ScreenWindow* ScreenManager::window(int index) const {
    return checkIndex(index) == kov::kSuccess ? slots_[static_cast<std::size_t>(index)].get() : nullptr;
}

ScreenWindow* ScreenManager::window(int index) {
    return checkIndex(index) == kov::kSuccess ? slots_[static_cast<std::size_t>(index)].get() : nullptr;
}

// The checks run in a fixed order (set, rows, columns, size), so the first rule that fails decides
// the status. Each border takes one row or column: top 4 and bottom 6 with top and bottom borders
// leaves 1 text row, while top 4 and bottom 5 leaves 0 and is too small.
kov::Status ScreenManager::validate(const WindowSpec& spec) const {
    if (spec.windowSet < 0 || spec.windowSet >= kWindowSets) return status::kInvalidWindowSet;
    if (spec.top < 1 || spec.bottom > kScreenRows || spec.top > spec.bottom) return status::kInvalidRows;
    if (spec.left < 1 || spec.right > columns_ || spec.left > spec.right) return status::kInvalidColumns;
    const int rows = spec.bottom - spec.top + 1 - ((spec.borders & border::kTop) ? 1 : 0) -
                     ((spec.borders & border::kBottom) ? 1 : 0);
    const int cols = spec.right - spec.left + 1 - ((spec.borders & border::kLeft) ? 1 : 0) -
                     ((spec.borders & border::kRight) ? 1 : 0);
    if (rows < 1 || cols < 1) return status::kWindowTooSmall;
    return kov::kSuccess;
}

// Derives the text area inside the borders in 1-based screen coordinates and sizes the image to
// the whole rectangle. For top 5, bottom 10, left 1 and right 40 with all borders, this gives text
// rows 6..9 (4 rows), text columns 2..39 (38 columns) and lineMap {1,2,3,4}.
void ScreenManager::layOut(ScreenWindow& w, const WindowSpec& spec) {
    w.windowSet = spec.windowSet;
    w.borders = spec.borders & border::kAll;
    w.top = spec.top;
    w.bottom = spec.bottom;
    w.left = spec.left;
    w.right = spec.right;
    w.firstRow = w.top + ((w.borders & border::kTop) ? 1 : 0);
    w.lastRow = w.bottom - ((w.borders & border::kBottom) ? 1 : 0);
    w.firstColumn = w.left + ((w.borders & border::kLeft) ? 1 : 0);
    w.lastColumn = w.right - ((w.borders & border::kRight) ? 1 : 0);
    w.textRows = w.lastRow - w.firstRow + 1;
    w.rowsPlusOne = w.textRows + 1;
    w.textColumns = w.lastColumn - w.firstColumn + 1;
    w.rowStride = w.outerColumns() + 1;
    const auto size = static_cast<std::size_t>(w.outerRows() * w.outerColumns());
    // Rebuilding the image blanks it and marks every row dirty, which is why changeWindow starts
    // from a blank window.
    w.cells.assign(size, kBlank);
    w.attributes.assign(size, video::kNormal);
    w.lineDirty.assign(static_cast<std::size_t>(w.outerRows()), true);
    w.lineMap.resize(static_cast<std::size_t>(w.textRows));
    for (int r = 0; r < w.textRows; ++r) w.lineMap[static_cast<std::size_t>(r)] = w.firstRow - w.top + r;
    w.lineDrawn.assign(static_cast<std::size_t>(w.textRows), 0);
    w.cursorRow = std::min(w.cursorRow, w.textRows);
    w.cursorColumn = std::min(w.cursorColumn, w.textColumns);
    // Borders are drawn last because the reset above wiped the border cells.
    drawBorders(w);
}

void ScreenManager::putCell(ScreenWindow& w, int imageRow, int imageColumn, std::uint8_t character,
                            std::uint8_t videoBits) {
    const std::size_t at = w.imageIndex(imageRow, imageColumn);
    w.cells[at] = character;
    w.attributes[at] = videoBits;
    w.lineDirty[static_cast<std::size_t>(imageRow)] = true;
}

void ScreenManager::drawBorders(ScreenWindow& w) {
    const int lastImageRow = w.outerRows() - 1;
    const int lastImageColumn = w.outerColumns() - 1;
    const bool top = w.borders & border::kTop, bottom = w.borders & border::kBottom;
    const bool left = w.borders & border::kLeft, right = w.borders & border::kRight;
    // Horizontal lines run the full width. The vertical lines then overwrite their ends, and the
    // corners overwrite both. Because the title is drawn over a freshly drawn line, a shorter new
    // title leaves no trace of the old one.
    for (int c = 0; c <= lastImageColumn; ++c) {
        if (top) putCell(w, 0, c, box::kHorizontal, video::kBorder);
        if (bottom) putCell(w, lastImageRow, c, box::kHorizontal, video::kBorder);
    }
    for (int r = 0; r <= lastImageRow; ++r) {
        if (left) putCell(w, r, 0, box::kVertical, video::kBorder);
        if (right) putCell(w, r, lastImageColumn, box::kVertical, video::kBorder);
    }
    if (top && left) putCell(w, 0, 0, box::kTopLeft, video::kBorder);
    if (top && right) putCell(w, 0, lastImageColumn, box::kTopRight, video::kBorder);
    if (bottom && left) putCell(w, lastImageRow, 0, box::kBottomLeft, video::kBorder);
    if (bottom && right) putCell(w, lastImageRow, lastImageColumn, box::kBottomRight, video::kBorder);
    // The title sits in the top border, else in the bottom one, from the
    // border's third column, and never over the far corner.
    if (w.title.empty() || !(top || bottom)) return;
    const int row = top ? 0 : lastImageRow;
    // Each title byte goes through the hexadecimal table, so one byte can take up to 5 cells, and
    // a title entry is cut off partway when the border runs out.
    const DisplayTable& hex = hexadecimalTable();
    int column = 2;
    const int end = lastImageColumn - (right ? 1 : 0);
    for (std::uint8_t byte : bytesOf(w.title)) {
        for (std::uint8_t cell : hex[byte].cells()) {
            if (column > end) return;
            putCell(w, row, column++, cell, video::kBorder);
        }
    }
}

// The spec is checked before a slot is sought, and the lowest free slot is taken. The window is
// built in a local pointer and stored only after layOut succeeds, so a failed allocation leaves
// the slot empty and `index` unchanged. The new window is raised over any window it overlaps.
kov::Status ScreenManager::createWindow(const WindowSpec& spec, std::string_view title, int& index) {
    if (kov::Status s = validate(spec)) return s;
    auto free = std::find(slots_.begin(), slots_.end(), nullptr);
    if (free == slots_.end()) return status::kMaximumWindows;
    try {
        auto w = std::make_unique<ScreenWindow>();
        w->title.assign(title);
        w->flags = window_flag::kCreated;
        layOut(*w, spec);
        *free = std::move(w);
    } catch (const std::bad_alloc&) {
        return status::kNoMemoryForWindow;
    }
    index = static_cast<int>(free - slots_.begin());
    raise(index);
    return kov::kSuccess;
}

kov::Status ScreenManager::deleteWindow(int index, bool restoreScreen) {
    if (kov::Status s = checkIndex(index)) return s;
    auto& slot = slots_[static_cast<std::size_t>(index)];
    // A copy is taken because the rectangle is still needed after the slot is freed.
    const ScreenWindow gone = *slot;
    slot.reset();
    if (current_ == index) current_ = -1;
    // Without restore, screen_ keeps the deleted window's cells and the other windows' cover flags
    // are not recomputed here.
    if (!restoreScreen) return kov::kSuccess;
    // Converts the 1-based rectangle to screen_ indices. Every overlapping window is then marked
    // wholly dirty so flush paints it over the blanks, and recomputeCover uncovers any window the
    // deleted one lay on.
    for (int r = gone.top; r <= gone.bottom; ++r)
        for (int c = gone.left; c <= gone.right; ++c) screen_.at(r - 1, c - 1) = ScreenCell{};
    markScreenRows(gone.top - 1, gone.bottom - 1);
    for (auto& other : slots_)
        if (other && other->overlaps(gone)) std::fill(other->lineDirty.begin(), other->lineDirty.end(), true);
    recomputeCover();
    return kov::kSuccess;
}

// Both checks run before anything changes. The window keeps its place in the stacking order (it is
// not raised), but its image restarts blank and cover flags are recomputed for the new rectangle.
kov::Status ScreenManager::changeWindow(int index, const WindowSpec& spec, const WindowColours* colours) {
    if (kov::Status s = checkIndex(index)) return s;
    if (kov::Status s = validate(spec)) return s;
    ScreenWindow& w = *slots_[static_cast<std::size_t>(index)];
    try {
        if (colours && colourMode_) w.colours = *colours;
        layOut(w, spec);
    } catch (const std::bad_alloc&) {
        return status::kNoMemoryForWindow;
    }
    recomputeCover();
    return kov::kSuccess;
}

// A palette change can alter the colour of any cell, so the whole screen is handed over again.
kov::Status ScreenManager::setPaletteColour(int number, std::uint32_t rgb) {
    if (number < 0 || number >= static_cast<int>(screen_.palette.size()) || rgb > 0xFFFFFF)
        return kov::makeStatus(kov::Severity::Error, kov::facility::kFileServices, 0x03);  // "Request argument has an invalid value"
    screen_.palette[static_cast<std::size_t>(number)] = rgb;
    touchScreen();
    return kov::kSuccess;
}

kov::Status ScreenManager::setWindowColours(int index, const WindowColours& colours) {
    if (kov::Status s = checkIndex(index)) return s;
    if (!colourMode_) return kov::kSuccess;
    touchWindow(index);
    slots_[static_cast<std::size_t>(index)]->colours = colours;
    return kov::kSuccess;
}

// The window becomes current and takes `owner`. It is raised only when covered, so selecting a
// visible window leaves the stacking order unchanged; the caret is sent again on the next flush.
kov::Status ScreenManager::selectWindow(int index, TextBuffer* owner) {
    if (kov::Status s = checkIndex(index)) return s;
    ScreenWindow& w = *slots_[static_cast<std::size_t>(index)];
    current_ = index;
    w.owner = owner;
    if (w.flags & window_flag::kCovered) raise(index);
    caretChanged_ = true;
    return kov::kSuccess;
}

kov::Status ScreenManager::windowInfo(int index, WindowInfo& info) const {
    if (kov::Status s = checkIndex(index)) return s;
    const ScreenWindow& w = *slots_[static_cast<std::size_t>(index)];
    info = {w.top, w.bottom, w.left, w.right, w.borders, (w.flags & window_flag::kCovered) != 0,
            (w.flags & window_flag::kCreated) != 0, w.colours};
    return kov::kSuccess;
}

// drawBorders redraws the border lines first, which erases the old title. A window without a top
// or bottom border keeps the title but shows none.
kov::Status ScreenManager::setWindowTitle(int index, std::string_view text) {
    if (kov::Status s = checkIndex(index)) return s;
    ScreenWindow& w = *slots_[static_cast<std::size_t>(index)];
    w.title.assign(text);
    drawBorders(w);
    return kov::kSuccess;
}

// Text rows and columns count from 1, and `offset` turns a text column into an image column: with
// a left border it is 0, so text column 1 is image column 1. A fromColumn below 1 counts as 1, and
// one past the last column clears nothing.
void ScreenManager::clearTextRow(ScreenWindow& w, int textRow, int fromColumn) {
    const int imageRow = w.lineMap[static_cast<std::size_t>(textRow - 1)];
    const int offset = w.firstColumn - w.left - 1;
    for (int c = std::max(fromColumn, 1); c <= w.textColumns; ++c) putCell(w, imageRow, offset + c, kBlank, video::kNormal);
}

kov::Status ScreenManager::clearWindow(int index) {
    if (kov::Status s = checkIndex(index)) return s;
    ScreenWindow& w = *slots_[static_cast<std::size_t>(index)];
    for (int r = 1; r <= w.textRows; ++r) clearTextRow(w, r, 1);
    std::fill(w.lineDrawn.begin(), w.lineDrawn.end(), 0);
    w.cursorRow = 1;
    w.cursorColumn = 1;
    caretChanged_ = true;
    return kov::kSuccess;
}

kov::Status ScreenManager::scrollWindow(int index, int first, int last, int count) {
    if (kov::Status s = checkIndex(index)) return s;
    ScreenWindow& w = *slots_[static_cast<std::size_t>(index)];
    if (first < 1 || last > w.textRows || first > last || count == 0) return status::kInvalidScroll;
    const int span = last - first + 1;
    const int shift = std::clamp(count, -span, span);
    auto begin = w.lineMap.begin() + (first - 1), end = w.lineMap.begin() + last;
    auto drawnBegin = w.lineDrawn.begin() + (first - 1), drawnEnd = w.lineDrawn.begin() + last;
    if (shift > 0) {
        std::rotate(begin, begin + shift, end);
        std::rotate(drawnBegin, drawnBegin + shift, drawnEnd);
    } else {
        std::rotate(begin, end + shift, end);
        std::rotate(drawnBegin, drawnEnd + shift, drawnEnd);
    }
    // Every row of the band shows another image row now; the freed ones are blank.
    const int freedFirst = shift > 0 ? last - shift + 1 : first;
    const int freedLast = shift > 0 ? last : first - shift - 1;
    for (int r = freedFirst; r <= freedLast; ++r) {
        clearTextRow(w, r, 1);
        w.lineDrawn[static_cast<std::size_t>(r - 1)] = 0;
    }
    // Marks each image row in the band dirty so composeWindow places it at its new screen row.
    for (int r = first; r <= last; ++r) w.lineDirty[static_cast<std::size_t>(w.lineMap[static_cast<std::size_t>(r - 1)])] = true;
    return kov::kSuccess;
}

// Row 0 is accepted and a row past the text area is refused, but the column is clamped into
// 1..textColumns without an error.
kov::Status ScreenManager::moveCursor(int row, int column) {
    ScreenWindow* w = window(current_);
    if (!w) return status::kNoCurrentWindow;
    if (row < 0 || row > w->textRows) return status::kPositionOutsideWindow;
    // Row 0 names the first row, as the window has no row above its text.
    w->cursorRow = std::max(row, 1);
    w->cursorColumn = std::clamp(column, 1, w->textColumns);
    caretChanged_ = true;
    return kov::kSuccess;
}

// Writes from `column` on the cursor row and returns the column after the last cell written, which
// can be textColumns + 1; whatever does not fit is dropped, including the rest of a wide entry.
// Highlight compares byte offsets in `text`, so a highlighted tab fills its blanks reversed.
int ScreenManager::writeCells(ScreenWindow& w, std::span<const std::uint8_t> text, int column, std::uint8_t videoBits,
                              Highlight highlight) {
    const int imageRow = w.lineMap[static_cast<std::size_t>(w.cursorRow - 1)];
    const int offset = w.firstColumn - w.left - 1;
    const DisplayTable& table = tables_.table();
    for (std::size_t i = 0; i < text.size() && column <= w.textColumns; ++i) {
        const std::uint8_t bits = (i >= highlight.begin && i < highlight.end) ? video::kReverse : videoBits;
        const std::uint8_t byte = text[i];
        if (byte == kTab) {
            // For example, a tab at column 3 with width 8 stops at column 9, so columns 3..8 are
            // blanked.
            const int stop = tabs_.columnAfterTab(column);
            for (; column < stop && column <= w.textColumns; ++column) putCell(w, imageRow, offset + column, kBlank, bits);
            continue;
        }
        for (std::uint8_t cell : table[byte].cells()) {
            if (column > w.textColumns) break;
            putCell(w, imageRow, offset + column++, cell, bits);
        }
    }
    return column;
}

// The cursor is capped at the last column, so after a full row it rests on the last cell rather
// than past it.
kov::Status ScreenManager::writeText(std::span<const std::uint8_t> text, std::uint8_t videoBits) {
    ScreenWindow* w = window(current_);
    if (!w) return status::kNoCurrentWindow;
    const int column = writeCells(*w, text, w->cursorColumn, videoBits, {});
    w->cursorColumn = std::min(column, w->textColumns);
    caretChanged_ = true;
    return kov::kSuccess;
}

kov::Status ScreenManager::writeText(std::string_view text, std::uint8_t videoBits) {
    return writeText(bytesOf(text), videoBits);
}

// Unlike writeText, the cursor does not move. The rest of the row is cleared from where the text
// ended, and the row is marked as written.
kov::Status ScreenManager::writeLine(std::span<const std::uint8_t> text, Highlight highlight) {
    ScreenWindow* w = window(current_);
    if (!w) return status::kNoCurrentWindow;
    const int column = writeCells(*w, text, w->cursorColumn, video::kNormal, highlight);
    clearTextRow(*w, w->cursorRow, column);
    w->lineDrawn[static_cast<std::size_t>(w->cursorRow - 1)] = 1;
    return kov::kSuccess;
}

kov::Status ScreenManager::clearToEndOfLine() {
    ScreenWindow* w = window(current_);
    if (!w) return status::kNoCurrentWindow;
    clearTextRow(*w, w->cursorRow, w->cursorColumn);
    return kov::kSuccess;
}

// Off-screen rows are ignored and characters are clipped one by one. The bytes go straight into
// screen_ without the display tables, and a later composed window row overwrites them.
void ScreenManager::writeScreen(int row, int column, std::string_view text, std::uint8_t attribute) {
    if (row < 1 || row > kScreenRows) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = column + static_cast<int>(i);
        if (c < 1 || c > columns_) continue;
        screen_.at(row - 1, c - 1) = {static_cast<std::uint8_t>(text[i]), attribute};
    }
    markScreenRows(row - 1, row - 1);
}

void ScreenManager::touchWindow(int index) {
    if (ScreenWindow* w = window(index)) std::fill(w->lineDirty.begin(), w->lineDirty.end(), true);
}

// The screen is blanked and every window is marked dirty; covered windows are still skipped by
// flush, so only visible windows are repainted.
void ScreenManager::touchScreen() {
    std::fill(screen_.cells.begin(), screen_.cells.end(), ScreenCell{});
    markScreenRows(0, kScreenRows - 1);
    for (auto& w : slots_)
        if (w) std::fill(w->lineDirty.begin(), w->lineDirty.end(), true);
    caretChanged_ = true;
}

void ScreenManager::raise(int index) {
    ScreenWindow& w = *slots_[static_cast<std::size_t>(index)];
    w.raisedAt = ++raiseCounter_;
    std::fill(w.lineDirty.begin(), w.lineDirty.end(), true);
    recomputeCover();
}

// A window is covered when a window raised after it overlaps it; covered
// windows keep their images but are not drawn until raised again.
void ScreenManager::recomputeCover() {
    // Compares every pair of occupied slots. A window that stops being covered gets every row
    // marked dirty, so it is drawn whole over whatever lay on it.
    for (auto& w : slots_) {
        if (!w) continue;
        const bool covered = std::any_of(slots_.begin(), slots_.end(), [&](const auto& other) {
            return other && other != w && other->raisedAt > w->raisedAt && other->overlaps(*w);
        });
        if (covered) {
            w->flags |= window_flag::kCovered;
        } else {
            if (w->flags & window_flag::kCovered) std::fill(w->lineDirty.begin(), w->lineDirty.end(), true);
            w->flags &= ~window_flag::kCovered;
        }
    }
}

// Border cells take the window's border attribute, or the first default attribute outside colour
// mode. All other video bits are looked up in the window's attribute table.
void ScreenManager::composeWindow(const ScreenWindow& w) {
    const AttributeTable table = windowAttributes(w.colours, colourMode_);
    const std::uint8_t borderAttribute =
        colourMode_ ? pcAttribute(w.colours.borderForeground, w.colours.borderBackground) : kDefaultAttributes[0];
    for (int imageRow = 0; imageRow < w.outerRows(); ++imageRow) {
        if (!w.lineDirty[static_cast<std::size_t>(imageRow)]) continue;
        // The screen row that shows this image row.
        int screenRow = w.top + imageRow;
        if (imageRow >= w.firstRow - w.top && imageRow <= w.lastRow - w.top) {
            const auto at = std::find(w.lineMap.begin(), w.lineMap.end(), imageRow);
            screenRow = w.firstRow + static_cast<int>(at - w.lineMap.begin());
        }
        for (int c = 0; c < w.outerColumns(); ++c) {
            const std::size_t i = w.imageIndex(imageRow, c);
            const std::uint8_t bits = w.attributes[i];
            const std::uint8_t attribute = bits == video::kBorder ? borderAttribute : table[static_cast<std::size_t>(attributeIndex(bits))];
            screen_.at(screenRow - 1, w.left + c - 1) = {w.cells[i], attribute};
        }
        markScreenRows(screenRow - 1, screenRow - 1);
    }
}

void ScreenManager::markScreenRows(int first, int last) {
    if (dirtyFirst_ > dirtyLast_) {
        dirtyFirst_ = first;
        dirtyLast_ = last;
        return;
    }
    dirtyFirst_ = std::min(dirtyFirst_, first);
    dirtyLast_ = std::max(dirtyLast_, last);
}

void ScreenManager::flush() {
    // Lower windows first, so that what lies on top is drawn last.
    std::array<ScreenWindow*, kWindowSlots> order{};
    int count = 0;
    // Covered windows are skipped and keep their dirty rows until they are uncovered.
    for (auto& w : slots_)
        if (w && !(w->flags & window_flag::kCovered)) order[static_cast<std::size_t>(count++)] = w.get();
    std::sort(order.begin(), order.begin() + count, [](auto* a, auto* b) { return a->raisedAt < b->raisedAt; });
    for (int i = 0; i < count; ++i) {
        composeWindow(*order[static_cast<std::size_t>(i)]);
        std::fill(order[static_cast<std::size_t>(i)]->lineDirty.begin(), order[static_cast<std::size_t>(i)]->lineDirty.end(), false);
    }
    // While output is suppressed, the images are composed but the dirty screen rows stay pending
    // and the caret is not placed, so everything is handed over once suppression ends.
    if (suppressed_) return;
    if (dirtyFirst_ <= dirtyLast_) window_.showScreen(screen_, dirtyFirst_, dirtyLast_);
    dirtyFirst_ = 0;
    dirtyLast_ = -1;
    const ScreenWindow* w = window(current_);
    if (!w) return;
    // The cursor counts from 1 and the window seam from 0: firstRow 6 with cursor row 1 gives
    // screen row 5. The caret is sent only when it has moved or a call asked for it.
    const int row = w->firstRow + w->cursorRow - 2;
    const int column = w->firstColumn + std::min(w->cursorColumn, w->textColumns) - 2;
    if (caretChanged_ || row != caretRow_ || column != caretColumn_) window_.placeCaret(row, column);
    caretRow_ = row;
    caretColumn_ = column;
    caretChanged_ = false;
}

}  // namespace nib
