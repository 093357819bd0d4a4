// The terminal's screen: 30 line buffers of 300 cells, a row map that says
// which buffer each screen row shows, the cursor, the current drawing colours
// and the dirty bookkeeping that tells the window what to redraw. A UTF-8
// host's full-screen programs get a second set of buffers, the alternate
// screen, shown in place of the main one.
//
// Scrolling rotates row-map entries; no text moves. Every position handed in
// is held inside the buffers (rows 0-29, columns 0-299), whatever the screen
// size, so no operation can reach outside them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "kovgc/emulation/colour_tables.h"
#include "kovgc/emulation/screen_view.h"

namespace kov::gc {

inline constexpr int kLineBuffers = 30;
inline constexpr int kLineCells = 300;
inline constexpr std::uint8_t kBlank = 0x20;
inline constexpr std::uint8_t kInitialAttribute = 0x07;

// Columns first..last of a line buffer changed since the last repaint.
// New changes widen it; it is empty (clean) when last < first.
struct DirtySpan {
    int first = kLineCells;
    int last = -1;

    bool empty() const { return last < first; }
    void widen(int from, int to) {
        if (from < first) first = from;
        if (to > last) last = to;
    }
    bool operator==(const DirtySpan&) const = default;
};

// What a cell shows besides its code page 437 byte. 0: the byte is the glyph
// (a Kov-32 host's screen, and every blank). Otherwise a Unicode character
// (a UTF-8 host's screen) with marks in the bits above the code point: the
// cell underlined (once or twice), in italics, struck through, or the right half of a wide character drawn from the
// cell before it. The byte then holds the character's nearest code page 437
// glyph, for whoever reads the screen as bytes.
namespace cell_text {
inline constexpr char32_t kCodePointMask = 0x1FFFFF;
inline constexpr char32_t kDoubleUnderline = 0x08000000;
inline constexpr char32_t kStrikethrough = 0x10000000;
inline constexpr char32_t kItalic = 0x20000000;
inline constexpr char32_t kUnderline = 0x40000000;
inline constexpr char32_t kWideRight = 0x80000000;
inline constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t codePoint(char32_t text) { return text & kCodePointMask; }
}  // namespace cell_text

// One line of cells, kept as parallel arrays so that writing a run of
// characters is a copy and a few fills.
struct LineBuffer {
    std::array<std::uint8_t, kLineCells> chars;
    std::array<char32_t, kLineCells> text;
    std::array<Rgb, kLineCells> foreground;
    std::array<Rgb, kLineCells> background;
    DirtySpan dirty;
    // 0: the row's text ends on it. Otherwise the automatic wrap carried its
    // text on to the next row after this many cells, so copying joins the
    // two rows without a line break. Erasing to the row's end drops it.
    int continuedAfter = 0;
};

// Where lines that scroll off the top of the whole screen go (the
// scrollback); the model hands each one over before its buffer is reused.
class ScrolledOffLines {
public:
    virtual ~ScrolledOffLines() = default;
    // The line's first `columns` cells leave the screen.
    virtual void keep(const LineBuffer& line, int columns) = 0;
    // The host erased the lines kept so far.
    virtual void clear() = 0;
};

class ScreenModel {
public:
    // All cells start blank in the colours of attribute 0x07.
    explicit ScreenModel(const ColourTables& tables = {}, ScreenView* view = nullptr);
    ScreenModel(const ScreenModel&) = delete;
    ScreenModel& operator=(const ScreenModel&) = delete;

    // The window; nullptr means none (changes are only tracked).
    void setView(ScreenView* view);
    // Where lines scrolled off the top of the whole screen go; nullptr: nowhere.
    void setScrolledOffLines(ScrolledOffLines* lines) { scrolledOff_ = lines; }

    // --- size: rows 1..30, columns 1..300, from the window and its font.
    void setScreenSize(int rows, int columns);
    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // --- cursor (0-based; arguments are held inside the buffers).
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    // Marks the cells around the old position dirty, moves, places the caret.
    void moveCursor(int row, int column);
    void carriageReturn();
    // Down one row; on the last screen row the whole screen scrolls up.
    void lineFeed();
    void backspace();

    // --- text. Copies into the cursor's row what fits before column 300 in
    // the current colours; the column advances, stopping at 299.
    void write(std::span<const std::uint8_t> text);
    void write(std::uint8_t character) { write(std::span<const std::uint8_t>(&character, 1)); }
    // Unicode cells (see cell_text) with the bytes that stand for them, as
    // write() does with bytes; a wide character is its cell and a kWideRight one.
    void writeText(std::span<const std::uint8_t> glyphs, std::span<const char32_t> text);

    // --- the cursor's row, up to the last screen column: blank cells pushed
    // in at the cursor (what moves past the end is lost), or cells taken out
    // at the cursor with blanks coming in at the end.
    void insertBlanks(int count);
    void deleteCells(int count);
    // The automatic wrap carries the cursor row's text on to the next row
    // after its first `cells` cells (see LineBuffer::continuedAfter).
    void markRowContinued(int cells);

    // --- clearing: blanks with the current background; foreground stays.
    void clear(int firstRow, int lastRow, int firstColumn, int lastColumn);
    // Blanks in the current colours from the cursor to the last screen column.
    void clearToEndOfLine();
    // Then every row below, all columns.
    void clearToEndOfScreen();
    void clearScreen();

    // --- scrolling rows firstRow..lastRow by one. The row that comes free is
    // blank with the current background; its foreground colours stay.
    void scrollUp(int firstRow, int lastRow);
    void scrollDown(int firstRow, int lastRow);
    void scrollScreenUp() { scrollUp(0, rows_ - 1); }
    // A blank row at the cursor; rows below move down to the last screen row.
    void insertLine() { scrollDown(cursorRow_, rows_ - 1); }
    // The cursor's row leaves; rows below move up, a blank last screen row.
    void deleteLine() { scrollUp(cursorRow_, rows_ - 1); }
    // Within the columns, characters and background colours move one row;
    // foreground colours stay with their cells; the vacated row's characters
    // become blanks.
    void scrollRectangleUp(int firstRow, int lastRow, int firstColumn, int lastColumn);
    void scrollRectangleDown(int firstRow, int lastRow, int firstColumn, int lastColumn);

    // --- the alternate screen, for a UTF-8 host's full-screen programs: a
    // second set of line buffers shown in place of the main one, whose cells
    // wait unchanged until it is shown again. Lines scrolled off the top of
    // the alternate screen are not kept. Every switch redraws the window.
    void showAlternateScreen(bool shown);
    bool alternateScreenShown() const { return alternateShown_; }

    // --- colours
    // Foreground = foreground table[attribute & 0x0F], background =
    // background table[attribute >> 4].
    void setAttribute(std::uint8_t attribute);
    // A UTF-8 host's colours given as themselves (256-colour and 24-bit
    // ones among them); the attribute stays as it was.
    void setColours(Rgb foreground, Rgb background) {
        foreground_ = foreground;
        background_ = background;
    }
    std::uint8_t attribute() const { return attribute_; }
    Rgb currentForeground() const { return foreground_; }
    Rgb currentBackground() const { return background_; }
    const ColourTables& colourTables() const { return tables_; }
    // Installs new tables: every cell (and current colour) that shows a
    // colour that changed takes its replacement, then the window redraws.
    void replaceColourTables(const ColourTables& tables);
    // Cells on the screen (rows x columns) whose colour in the plane is this one.
    int countCells(ColourPlane plane, Rgb colour) const;

    // --- caret. Hide/show nest; only the outermost pair reaches the window.
    void hideCaret();
    void showCaret();
    // The host's cursor-visible switch; hiding holds one nesting level.
    void setCursorShown(bool shown);
    bool cursorShown() const { return cursorShown_; }
    void beep();

    // --- batches. Inside a batch changes only widen dirty spans; a scroll
    // marks the batch as scrolled so the input stage can end it. Ending a
    // batch that changed something sets `repaint pending` and asks for one
    // repaint; the painter calls finishRepaint after drawing the spans.
    void beginBatch();
    void endBatch();
    bool inBatch() const { return batch_ != Batch::Off; }
    bool scrolledInBatch() const { return scrolledInBatch_; }
    bool repaintPending() const { return repaintPending_; }
    void finishRepaint();
    // Redraw everything (font or size changed).
    void invalidateAll();
    // The lines scrolled off so far are erased (the window shows the live
    // screen again).
    void forgetScrolledOffLines();

    // --- reading, for painting and tests
    int lineIndexOfRow(int row) const { return rowMap_[clampRow(row)]; }
    const LineBuffer& lineAtRow(int row) const { return lines_[lineIndexOfRow(row)]; }
    const std::array<std::uint8_t, kLineBuffers>& rowMap() const { return rowMap_; }

    static int clampRow(int row);
    static int clampColumn(int column);

private:
    enum class Batch : std::uint8_t { Off, On, Changed };

    LineBuffer& lineOfRow(int row) { return lines_[rowMap_[row]]; }
    // Blank cells in the current colours, each row showing its own buffer.
    void blankScreen(std::array<LineBuffer, kLineBuffers>& lines, std::array<std::uint8_t, kLineBuffers>& rowMap) const;
    // Records that cells changed: widens spans in a batch, else invalidates.
    void touch(const CellRect& cells);
    void cursorMoved();
    void blankCells(LineBuffer& line, int firstColumn, int lastColumn, bool background);
    // Cells are about to change from `column` on, or up to just before it:
    // a wide character standing across that edge loses both halves.
    void splitWideCharacterAt(int row, int column);
    void splitWideCharactersAround(int row, int firstColumn, int lastColumn);
    // Shifts the band's pixels, then marks `redraw` dirty.
    void scrolled(const CellRect& band, ScrollDirection direction, const CellRect& redraw);
    // Clamps a rectangle into the buffers; false when it is empty.
    static bool clampRect(CellRect& cells);

    struct Screen {
        std::array<LineBuffer, kLineBuffers> lines;
        std::array<std::uint8_t, kLineBuffers> rowMap;
    };

    std::array<LineBuffer, kLineBuffers> lines_;
    std::array<std::uint8_t, kLineBuffers> rowMap_;
    // The screen not shown (main or alternate), made at the first switch.
    std::unique_ptr<Screen> hidden_;
    bool alternateShown_ = false;
    ColourTables tables_;
    std::uint8_t attribute_ = kInitialAttribute;
    Rgb foreground_ = 0;
    Rgb background_ = 0;
    int rows_ = 25;
    int columns_ = 80;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    ScreenView* view_;
    ScrolledOffLines* scrolledOff_ = nullptr;
    Batch batch_ = Batch::Off;
    bool scrolledInBatch_ = false;
    bool caretMovedInBatch_ = false;
    bool repaintPending_ = false;
    int caretHideDepth_ = 0;
    bool cursorShown_ = true;
};

}  // namespace kov::gc
