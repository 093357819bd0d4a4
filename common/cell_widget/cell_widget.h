// A window of character cells, shared by the programs that show a
// character screen. It paints runs of cells in their colours with a
// fixed-pitch font pinned to "DejaVu Sans Mono" (the system's "monospace"
// changes with whatever fonts are installed), turns code page 437 bytes into
// their glyphs, draws box-drawing and block characters as rectangles so that
// lines join, and draws the caret itself. What the cells hold comes from a
// CellSource when Qt asks for a repaint.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <span>

class QPainter;

namespace kov::cells {

inline constexpr const char* kCellFontFamily = "DejaVu Sans Mono";

// Rows first..last and columns first..last, inclusive.
struct CellArea {
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
};

// Where cells lie in pixels: cell (row, column) starts at x = column x
// width, y = row x height + textTop.
struct CellGeometry {
    int width = 8;
    int height = 16;
    int textTop = 0;

    QRect cellRect(int row, int column, int count = 1) const {
        return {column * width, row * height + textTop, count * width, height};
    }
};

// Handed to the source while painting.
class CellPainter {
public:
    CellPainter(QPainter& painter, const CellGeometry& geometry, const QFont& font);
    // One run of a row: its code page 437 bytes in one pair of colours.
    void drawRun(int row, int column, std::span<const std::uint8_t> bytes, const QColor& foreground,
                 const QColor& background);
    // A run whose cells may hold Unicode text (parallel to `bytes`, 0 where
    // the byte is the glyph), as kovgc's screen model keeps it.
    void drawRun(int row, int column, std::span<const std::uint8_t> bytes, std::span<const char32_t> text,
                 const QColor& foreground, const QColor& background);

private:
    void drawText(int row, int column, const QString& text, const QColor& foreground);
    // One Unicode character in its cell (two for a wide one), with its marks:
    // underlined once or twice, italic, struck through.
    void drawUnicodeCell(int row, int column, std::uint8_t byte, char32_t text, bool wide, const QColor& foreground,
                         const QColor& background);

    QPainter& painter_;
    const CellGeometry& geometry_;
    const QFont& font_;
    int baseline_;
};

class CellSource {
public:
    virtual ~CellSource() = default;
    // Draws (at least) the cells of the area that exist.
    virtual void paintCells(const CellArea& area, CellPainter& painter) = 0;
};

// The font for cells of this size: DejaVu Sans Mono at the largest pixel
// size whose glyphs fit the cell, spaced so that each glyph takes one cell.
QFont fontForCell(int width, int height);

class CellWidget : public QWidget {
public:
    explicit CellWidget(QWidget* parent = nullptr);

    void setSource(CellSource* source) { source_ = source; }
    // The cell size and the pixels above the first row's text.
    void setCellGeometry(const CellGeometry& geometry);
    const CellGeometry& cellGeometry() const { return geometry_; }
    const QFont& cellFont() const { return font_; }

    void updateCells(const CellArea& area);
    void setCaret(int row, int column);
    void setCaretShown(bool shown);
    bool caretShown() const { return caretShown_; }

    // The widget's owner hears of these.
    std::function<void(int width, int height)> onResized;
    // A key press or release; true when it was used.
    std::function<bool(QKeyEvent* event)> onKey;
    // Mouse presses, moves, releases and double clicks, and the wheel.
    std::function<void(QMouseEvent* event)> onMouse;
    std::function<void(QWheelEvent* event)> onWheel;

    // The cell under a point of the widget: (row, column), held to 0 and above.
    QPoint cellAt(const QPointF& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab and Backtab are keys for the cells, not focus moves.
    bool focusNextPrevChild(bool next) override;

private:
    QRect caretRect() const;

    CellSource* source_ = nullptr;
    CellGeometry geometry_;
    QFont font_;
    int caretRow_ = 0;
    int caretColumn_ = 0;
    bool caretShown_ = true;
};

}  // namespace kov::cells
