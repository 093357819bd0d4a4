/*
 * Records a selection as an anchor and a head on numbered lines. The covered cells are recomputed
 * from the current lines at every call of span, columnsOn or text, so the painter and the
 * clipboard see the same cells. Word selection widens each end to its word, and line selection
 * widens to whole wrapped lines. A character selection is empty until a drag moves the head, while
 * word and line selections cover cells from the press.
 */
#include "kovgc/emulation/selection.h"

#include <algorithm>

#include "common/cell_widget/cp437.h"

namespace kov::gc {

namespace {

bool inWord(char32_t character) { return kWordDelimiters.find(character) == std::u32string_view::npos; }

// The first and last column of the word at the column; the cell alone when
// it is no word character.
std::pair<int, int> wordAround(const RowCells& row, int column, GlyphText text) {
    // Off the row or on a delimiter the span is that one cell; on "ab cd", column 1 gives {0, 1}.
    if (column < 0 || column >= row.size() || !inWord(row.character(column, text))) return {column, column};
    int first = column;
    while (first > 0 && inWord(row.character(first - 1, text))) --first;
    int last = column;
    while (last + 1 < row.size() && inWord(row.character(last + 1, text))) ++last;
    return {first, last};
}

// A triple click takes a line the automatic wrap continued whole, up to this
// many rows each way: the selection is measured at every paint.
constexpr int kMaxWrappedRows = 1000;

std::int64_t wrappedLineStart(const NumberedLines& lines, std::int64_t number) {
    // Steps back while the line before was continued by the wrap, never below the oldest kept line
    // and never more than kMaxWrappedRows rows.
    for (int rows = 0; rows < kMaxWrappedRows && number > lines.oldestLine(); ++rows, --number)
        if (lines.lineNumbered(number - 1).continuedAfter == 0) break;
    return number;
}

std::int64_t wrappedLineEnd(const NumberedLines& lines, std::int64_t number) {
    // Steps forward to the first line the wrap did not continue, which is the last row of the
    // whole line.
    for (int rows = 0; rows < kMaxWrappedRows; ++rows, ++number)
        if (lines.lineNumbered(number).continuedAfter == 0) break;
    return number;
}

}  // namespace

char32_t cp437Text(Glyph glyph) {
    const auto index = static_cast<std::size_t>(glyph);
    // Glyphs past the table pass through as their own value.
    return index < cells::kCp437ToUnicode.size() ? cells::kCp437ToUnicode[index] : static_cast<char32_t>(glyph);
}

char32_t unicodeText(Glyph glyph) { return static_cast<char32_t>(glyph); }

void Selection::begin(CellPoint at, SelectBy unit) {
    at.column = std::max(at.column, 0);
    active_ = true;
    moved_ = false;
    unit_ = unit;
    anchor_ = head_ = at;
}

void Selection::extendTo(CellPoint at) {
    if (!active_) return;
    at.column = std::max(at.column, 0);
    // Once set, moved_ stays set even if the drag returns to the anchor, so empty() also compares
    // the two points.
    if (at != head_) moved_ = true;
    head_ = at;
}

bool Selection::empty() const { return !active_ || (unit_ == SelectBy::Character && (!moved_ || anchor_ == head_)); }

std::optional<SelectedSpan> Selection::span(const NumberedLines& lines, GlyphText text) const {
    if (empty()) return std::nullopt;
    // CellPoint orders by line, then column, so a drag up or left still yields first before last.
    SelectedSpan span{std::min(anchor_, head_), std::max(anchor_, head_)};
    // The screen's last column index, or 0 when it has no columns.
    const int widest = std::max(lines.columns(), 1) - 1;
    switch (unit_) {
    case SelectBy::Character: break;
    case SelectBy::Word:
        span.first.column = wordAround(lines.lineNumbered(span.first.line), span.first.column, text).first;
        span.last.column = wordAround(lines.lineNumbered(span.last.line), span.last.column, text).second;
        break;
    case SelectBy::Line:
        span.first.line = wrappedLineStart(lines, span.first.line);
        span.last.line = wrappedLineEnd(lines, span.last.line);
        span.first.column = 0;
        // Ends at the screen's last column or the row's last cell, whichever is further.
        span.last.column = std::max(widest, lines.lineNumbered(span.last.line).size() - 1);
        break;
    }
    return span;
}

std::optional<std::pair<int, int>> Selection::columnsOn(std::int64_t line, const NumberedLines& lines,
                                                        GlyphText text) const {
    const std::optional<SelectedSpan> covered = span(lines, text);
    if (!covered || line < covered->first.line || line > covered->last.line) return std::nullopt;
    const int first = line == covered->first.line ? covered->first.column : 0;
    const int last = line == covered->last.line ? covered->last.column : std::max(lines.columns(), 1) - 1;
    return std::pair{first, last};
}

std::u32string Selection::text(const NumberedLines& lines, GlyphText text) const {
    const std::optional<SelectedSpan> covered = span(lines, text);
    std::u32string out;
    if (!covered) return out;
    // Lines dropped from the scrollback since the selection was made are gone.
    const std::int64_t from = std::max(covered->first.line, lines.oldestLine());
    bool continued = false;
    std::size_t lineStart = 0;  // where the text of the line, wrapped or not, starts
    for (std::int64_t number = from; number <= covered->last.line; ++number) {
        // A line the automatic wrap continued joins the next without a break.
        if (!continued) {
            if (number != from) out += U'\n';
            lineStart = out.size();
        }
        const RowCells row = lines.lineNumbered(number);
        // The last selected line never counts as continued, so its trailing blanks are always
        // trimmed.
        continued = number != covered->last.line && row.continuedAfter > 0;
        const int first = number == covered->first.line ? covered->first.column : 0;
        // A continued row stops at continuedAfter - 1; with continuedAfter 80 it gives columns 0
        // to 79.
        const int last = number == covered->last.line ? std::min(covered->last.column, row.size() - 1)
                         : continued                  ? row.continuedAfter - 1
                                                      : row.size() - 1;
        for (int column = std::max(first, 0); column <= last; ++column)
            if (const char32_t character = row.character(column, text); character != 0) out += character;
        if (continued) continue;
        // Blanks after the last character are the screen's, not the text's.
        const std::size_t kept = out.find_last_not_of(U' ');
        // Trimming stops at lineStart, so an all-blank line becomes empty without reaching into
        // the line before; "ab  " keeps "ab".
        out.resize(kept == std::u32string::npos || kept < lineStart ? lineStart : kept + 1);
    }
    return out;
}

}  // namespace kov::gc
