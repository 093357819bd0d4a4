/*
 * Paints a grid of character cells and passes input events to callbacks set by the widget's owner.
 * CellWidget keeps the cell geometry and a font sized from it. Each paint event fills the dirty
 * area black, turns it into a CellArea and hands a CellPainter to the source, which calls drawRun
 * for each run of cells. Byte runs go through code page 437 into font strings, except box and
 * block bytes, which go to drawCellGlyph; runs carrying Unicode text split into byte-only
 * stretches and single or wide Unicode cells. The caret is XOR-ed over the finished cells last.
 */
#include "common/cell_widget/cell_widget.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "common/cell_widget/cell_glyphs.h"
#include "common/cell_widget/cp437.h"

namespace kov::cells {

namespace {

// The pixel size is held at 1 or more, so a zero or negative cell height still gives a usable
// font. Kerning is off so that pairs of letters are not moved closer, which would break the
// one-glyph-per-cell spacing.
QFont baseFont(int pixelSize) {
    QFont font(kCellFontFamily);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    font.setFixedPitch(true);
    font.setKerning(false);
    font.setPixelSize(std::max(pixelSize, 1));
    return font;
}

}  // namespace

// Searches downward from the cell height for the first pixel size whose line height and 'M'
// advance both fit the cell, then stretches or squeezes the advance to exactly the cell width.
QFont fontForCell(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    QFont font = baseFont(height);
    // Size 1 is never tried in the loop: if no size fits, the font left is pixel size 2, and a
    // cell height of 1 skips the loop and keeps size 1.
    for (int size = height; size > 1; --size) {
        font = baseFont(size);
        const QFontMetricsF metrics(font);
        if (metrics.height() <= height && metrics.horizontalAdvance(QLatin1Char('M')) <= width) break;
    }
    const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    // Absolute spacing adds this many pixels after every glyph, so a string drawn in one call
    // steps exactly one cell per character. For example, with a cell 8 wide and an 'M' advance of
    // 7.25, the spacing is 0.75.
    font.setLetterSpacing(QFont::AbsoluteSpacing, width - advance);
    return font;
}

// --- painting runs

CellPainter::CellPainter(QPainter& painter, const CellGeometry& geometry, const QFont& font)
    : painter_(painter), geometry_(geometry), font_(font) {
    // Integer metrics: with a cell 16 high, a font height of 15 and an ascent of 12, the baseline
    // is (16 - 15) / 2 + 12 = 12 pixels below the cell's top.
    const QFontMetrics metrics(font);
    // The glyphs sit in the middle of the cell's height.
    baseline_ = (geometry.height - metrics.height()) / 2 + metrics.ascent();
}

// Fills the background of the whole run once. It then gathers consecutive font-drawn bytes into
// one string and flushes it whenever a rectangle-drawn byte breaks the stretch. A string that is
// only whitespace is not drawn, since its background is already filled.
void CellPainter::drawRun(int row, int column, std::span<const std::uint8_t> bytes, const QColor& foreground,
                          const QColor& background) {
    painter_.fillRect(geometry_.cellRect(row, column, static_cast<int>(bytes.size())), background);
    QString text;
    int textColumn = column;
    auto flush = [&] {
        if (!text.trimmed().isEmpty()) drawText(row, textColumn, text, foreground);
        text.clear();
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int at = column + static_cast<int>(i);
        if (drawnAsRectangles(bytes[i])) {
            flush();
            drawCellGlyph(painter_, geometry_.cellRect(row, at), bytes[i], foreground, background);
            continue;
        }
        // The start column is taken only when a new string begins. In a run starting at column 3
        // with a box byte at column 5, the next string starts at column 6.
        if (text.isEmpty()) textColumn = at;
        text.append(QChar(kCp437ToUnicode[bytes[i]]));
    }
    flush();
}

// The marks in the bits above a cell's code point (kovgc's cell_text).
namespace {
// Twenty-one bits hold any Unicode code point; the marks sit in the top five bits, above bit 26.
constexpr char32_t kCodePointMask = 0x1FFFFF;
constexpr char32_t kDoubleUnderlineMark = 0x08000000;
constexpr char32_t kStrikethroughMark = 0x10000000;
constexpr char32_t kItalicMark = 0x20000000;
constexpr char32_t kUnderlineMark = 0x40000000;
constexpr char32_t kWideRightMark = 0x80000000;
}  // namespace

// Walks the run, alternating between the longest stretch of cells with no text, which goes to the
// byte drawRun, and one Unicode cell. For example, text {0, 0, wide char, right-half mark, 0}
// draws cells 0–1 as bytes, cells 2–3 as one wide glyph, and cell 4 as a byte.
void CellPainter::drawRun(int row, int column, std::span<const std::uint8_t> bytes, std::span<const char32_t> text,
                          const QColor& foreground, const QColor& background) {
    const std::size_t count = bytes.size();
    // Cells past the end of `text` have none.
    auto textAt = [&](std::size_t at) { return at < text.size() ? text[at] : char32_t{0}; };
    std::size_t from = 0;
    while (from < count) {
        // Cells that are bytes only are drawn as bytes, in one go.
        std::size_t to = from;
        while (to < count && textAt(to) == 0) ++to;
        if (to > from) drawRun(row, column + static_cast<int>(from), bytes.subspan(from, to - from), foreground, background);
        if (to == count) break;
        if ((text[to] & kWideRightMark) == 0) {
            // A character is drawn two cells wide only when the next cell of this same run carries
            // the right-half mark. A wide character cut off by the end of the run is drawn in one
            // cell.
            const bool wide = to + 1 < count && (textAt(to + 1) & kWideRightMark) != 0;
            drawUnicodeCell(row, column + static_cast<int>(to), bytes[to], text[to], wide, foreground, background);
            to += wide ? 2 : 1;
        } else {
            // The right half of a wide character whose left half lies before the run.
            painter_.fillRect(geometry_.cellRect(row, column + static_cast<int>(to)), background);
            // Only the background is painted here, so a run that begins on a right half leaves
            // that cell empty rather than drawing half a glyph.
            ++to;
        }
        from = to;
    }
}

// A cell whose code point is exactly its byte's code page 437 character, and whose byte is a box
// or block byte, goes to drawCellGlyph. Any other cell gets its background and a glyph from the
// font. Underlines and strikethrough are then drawn over either result.
void CellPainter::drawUnicodeCell(int row, int column, std::uint8_t byte, char32_t text, bool wide,
                                  const QColor& foreground, const QColor& background) {
    const char32_t codePoint = text & kCodePointMask;
    const QRect cells = geometry_.cellRect(row, column, wide ? 2 : 1);
    // Box-drawing and block characters that code page 437 has are drawn as
    // rectangles, so that lines join whatever the font.
    if (!wide && kCp437ToUnicode[byte] == codePoint && drawnAsRectangles(byte)) {
        drawCellGlyph(painter_, cells, byte, foreground, background);
    } else {
        painter_.fillRect(cells, background);
        // A space needs only its background.
        if (codePoint != 0x20) {
            painter_.save();
            painter_.setClipRect(cells);
            QFont font = font_;
            // The italic mark changes a copy, so font_, which is shared with other cells, stays
            // upright.
            if (text & kItalicMark) font.setItalic(true);
            painter_.setFont(font);
            painter_.setPen(foreground);
            const QString glyph = QString::fromUcs4(&codePoint, 1);
            // A glyph narrower or wider than its cells sits in their middle.
            const qreal advance = QFontMetricsF(font).horizontalAdvance(glyph);
            // Centred horizontally: two cells of width 8 give 16 pixels, and a glyph advance of 14
            // starts 1 pixel in. The clip cuts off anything wider than the cells.
            const qreal x = cells.x() + (cells.width() - advance) / 2;
            painter_.drawText(QPointF(x, cells.y() + baseline_), glyph);
            painter_.restore();
        }
    }
    // cells.bottom() is the last pixel row of the cells (y + height - 1).
    if (text & kUnderlineMark) painter_.fillRect(cells.x(), cells.bottom(), cells.width(), 1, foreground);
    if (text & kDoubleUnderlineMark) {
        painter_.fillRect(cells.x(), cells.bottom(), cells.width(), 1, foreground);
        // The second line goes two rows above the first, leaving a one-pixel gap between them.
        painter_.fillRect(cells.x(), cells.bottom() - 2, cells.width(), 1, foreground);
    }
    // Through the middle of the lower-case letters.
    if (text & kStrikethroughMark)
        painter_.fillRect(cells.x(), cells.y() + cells.height() * 5 / 9, cells.width(), 1, foreground);
}

// The clip keeps overhanging glyphs out of the neighbouring cells. The string starts at the left
// edge of its first cell, and the letter spacing from fontForCell advances each character by one
// cell.
void CellPainter::drawText(int row, int column, const QString& text, const QColor& foreground) {
    const QRect cells = geometry_.cellRect(row, column, static_cast<int>(text.size()));
    painter_.save();
    painter_.setClipRect(cells);
    painter_.setFont(font_);
    painter_.setPen(foreground);
    painter_.drawText(QPointF(cells.x(), cells.y() + baseline_), text);
    painter_.restore();
}

// --- the widget

CellWidget::CellWidget(QWidget* parent) : QWidget(parent), font_(fontForCell(geometry_.width, geometry_.height)) {
    // paintEvent fills its whole rectangle itself, starting with black, so Qt need not erase it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Focus from both Tab and clicks, so key events reach onKey.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

// Width and height are held to at least 1 because paintEvent and cellAt divide by them. The font
// is rebuilt for the new size and the whole widget is repainted.
void CellWidget::setCellGeometry(const CellGeometry& geometry) {
    geometry_ = geometry;
    geometry_.width = std::max(geometry_.width, 1);
    geometry_.height = std::max(geometry_.height, 1);
    font_ = fontForCell(geometry_.width, geometry_.height);
    update();
}

void CellWidget::updateCells(const CellArea& area) {
    // An area whose last row or column comes before its first is empty and repaints nothing. Rows
    // 2–3 and columns 0–79 with cells 8 by 16 and textTop 4 give the rectangle (0, 36, 640, 32).
    const int rows = area.lastRow - area.firstRow + 1;
    const int columns = area.lastColumn - area.firstColumn + 1;
    if (rows <= 0 || columns <= 0) return;
    update(QRect(area.firstColumn * geometry_.width, area.firstRow * geometry_.height + geometry_.textTop,
                 columns * geometry_.width, rows * geometry_.height));
}

// The top line is the last pixel row of the caret's cell, so the second line falls on the top row
// of the next cell. For row 0 with height 16 and textTop 0, the lines are y = 15 and y = 16.
QRect CellWidget::caretRect() const {
    // One cell wide and 2 pixels high, on the bottom of the caret's row.
    return {caretColumn_ * geometry_.width, (caretRow_ + 1) * geometry_.height - 1 + geometry_.textTop,
            geometry_.width, 2};
}

void CellWidget::setCaret(int row, int column) {
    if (row == caretRow_ && column == caretColumn_) return;
    // The old position is invalidated before the move so that its caret is painted away.
    update(caretRect());
    caretRow_ = row;
    caretColumn_ = column;
    update(caretRect());
}

void CellWidget::setCaretShown(bool shown) {
    if (shown == caretShown_) return;
    caretShown_ = shown;
    update(caretRect());
}

void CellWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Qt clips painting to this rectangle, so only the cells it touches are asked for.
    const QRect area = event->rect();
    painter.fillRect(area, Qt::black);
    if (source_ != nullptr) {
        // Rows are found after subtracting textTop. Pixels above it are held to row 0, and the
        // inclusive right and bottom edges include any partly covered cell. For example, y from 0
        // to 31 with textTop 4 and height 16 gives rows 0 to (31 - 4) / 16 = 1.
        const int top = area.top() - geometry_.textTop;
        CellArea cells{std::max(top, 0) / geometry_.height, std::max(area.bottom() - geometry_.textTop, 0) /
                                                               geometry_.height,
                       area.left() / geometry_.width, area.right() / geometry_.width};
        CellPainter cellPainter(painter, geometry_, font_);
        source_->paintCells(cells, cellPainter);
    }
    // The caret inverts what it covers, as a system caret does; it shows only
    // while the widget has the keyboard.
    if (caretShown_ && hasFocus()) {
        // XOR with white inverts every colour under the caret. Because each paint redraws the
        // cells first, the caret is applied only once per paint.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(caretRect(), Qt::white);
    }
}

void CellWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the pixel size is reported; the cell geometry does not change here, and the owner must
    // call setCellGeometry if it wants new cells.
    if (onResized) onResized(event->size().width(), event->size().height());
}

void CellWidget::keyPressEvent(QKeyEvent* event) {
    // The base class sees the event only when no handler is set or the handler declines it; this
    // lets Qt pass an unused key to the parent.
    if (!onKey || !onKey(event)) QWidget::keyPressEvent(event);
}

void CellWidget::keyReleaseEvent(QKeyEvent* event) {
    if (!onKey || !onKey(event)) QWidget::keyReleaseEvent(event);
}

QPoint CellWidget::cellAt(const QPointF& point) const {
    // The cast truncates toward zero, so -0.5 gives row 0 and -20 gives -20 / 16 = -1, which is
    // then raised to 0. There is no upper bound, so points past the last cell give rows and
    // columns beyond it.
    const int row = static_cast<int>(point.y() - geometry_.textTop) / geometry_.height;
    const int column = static_cast<int>(point.x()) / geometry_.width;
    return {std::max(row, 0), std::max(column, 0)};
}

void CellWidget::mousePressEvent(QMouseEvent* event) {
    // A set handler takes every mouse event; the base class sees them only when there is none.
    if (onMouse) onMouse(event);
    else QWidget::mousePressEvent(event);
}

void CellWidget::mouseMoveEvent(QMouseEvent* event) {
    if (onMouse) onMouse(event);
    else QWidget::mouseMoveEvent(event);
}

void CellWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (onMouse) onMouse(event);
    else QWidget::mouseReleaseEvent(event);
}

void CellWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (onMouse) onMouse(event);
    else QWidget::mouseDoubleClickEvent(event);
}

void CellWidget::wheelEvent(QWheelEvent* event) {
    if (onWheel) onWheel(event);
    else QWidget::wheelEvent(event);
}

void CellWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // paintEvent draws the caret only while the widget has focus, so gaining or losing focus
    // repaints the caret's rectangle.
    update(caretRect());
}

void CellWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update(caretRect());
}

// Returning false keeps Tab and Backtab from moving focus, so they arrive at keyPressEvent and
// onKey like any other key.
bool CellWidget::focusNextPrevChild(bool) { return false; }

}  // namespace kov::cells
