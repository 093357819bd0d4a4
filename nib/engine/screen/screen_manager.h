// The screen manager: divides the character screen into text windows with
// borders and titles, keeps each window's image, writes text through the
// display tables, scrolls by remapping image rows, and hands the composed
// screen to the window seam when the editor flushes. Every operation returns
// 0 or a facility-4 status.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "common/status.h"
#include "nib/engine/screen/display_tables.h"
#include "nib/engine/screen/editor_window.h"
#include "nib/engine/screen/screen_window.h"

namespace nib {

inline constexpr int kScreenRows = 25;
inline constexpr int kDefaultScreenColumns = 80;
inline constexpr int kMaximumScreenColumns = 132;
inline constexpr int kWindowSets = 11;  // sets 0..10
// Window slots. Each text buffer on the screen takes one and the editor keeps
// three of its own (prompt, message, mode indicator); 32 leaves room for more
// split windows than 23 text rows can show.
inline constexpr int kWindowSlots = 32;

// The screen's width in cells on a display `displayWidth` pixels wide with
// cells `cellWidth` pixels wide (the cell is the largest for which 25 rows
// fit the work area and 81 cells fit the display): at most 132.
constexpr int screenColumnsFor(int displayWidth, int cellWidth) {
    if (cellWidth <= 0) return kDefaultScreenColumns;
    const int columns = (displayWidth + 6) / cellWidth - 1;
    return columns < 1 ? 1 : (columns > kMaximumScreenColumns ? kMaximumScreenColumns : columns);
}

// Start-up options passed on by initScreen.
namespace screen_option {
inline constexpr unsigned kNumLock = 1;
inline constexpr unsigned kLaptop = 2;
}  // namespace screen_option

// The part of a line that is shown highlighted (the select range), as text
// offsets [begin, end) of what writeLine is given.
struct Highlight {
    std::size_t begin = 0;
    std::size_t end = 0;
};

class ScreenManager {
public:
    explicit ScreenManager(EditorWindow& window);
    ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Once only: a second call answers "Duplicate initialization of screen
    // manager". `columns` comes from the display (at most 132).
    kov::Status initScreen(unsigned options, int columns = kDefaultScreenColumns);
    bool initialised() const { return initialised_; }
    unsigned options() const { return options_; }
    int rows() const { return kScreenRows; }
    int columns() const { return columns_; }

    // The laptop display (LAPTOP at start-up) shows no colours: its panel
    // keeps the plain light-on-dark attributes.
    void setColourMode(bool on) { colourMode_ = on && (options_ & screen_option::kLaptop) == 0; }
    // The RGB value (0xRRGGBB) that colour number `number` (0..15) shows as;
    // the whole screen is handed over again.
    kov::Status setPaletteColour(int number, std::uint32_t rgb);
    bool colourMode() const { return colourMode_; }

    kov::Status createWindow(const WindowSpec& spec, std::string_view title, int& index);
    kov::Status deleteWindow(int index, bool restoreScreen);
    // A new rectangle and borders; the image starts blank. Colours, when
    // given, take effect only in colour mode.
    kov::Status changeWindow(int index, const WindowSpec& spec, const WindowColours* colours = nullptr);
    kov::Status setWindowColours(int index, const WindowColours& colours);
    kov::Status selectWindow(int index, TextBuffer* owner);
    kov::Status windowInfo(int index, WindowInfo& info) const;
    kov::Status setWindowTitle(int index, std::string_view text);
    kov::Status clearWindow(int index);
    // Scrolls text rows first..last of the window by `count` rows: up (text
    // moves towards row `first`) when positive, down when negative; the rows
    // that come free are blank.
    kov::Status scrollWindow(int index, int first, int last, int count);

    // In the current window.
    kov::Status moveCursor(int row, int column);
    kov::Status writeText(std::span<const std::uint8_t> text, std::uint8_t videoBits = video::kNormal);
    kov::Status writeText(std::string_view text, std::uint8_t videoBits = video::kNormal);
    // A record's text from the cursor on, tabs expanded and control
    // characters shown, the highlighted part reversed, the rest of the row
    // cleared.
    kov::Status writeLine(std::span<const std::uint8_t> text, Highlight highlight = {});
    kov::Status clearToEndOfLine();

    int currentWindow() const { return current_; }
    const ScreenWindow* window(int index) const;
    ScreenWindow* window(int index);

    kov::Status setTabStops(int width) { return tabs_.set(width); }
    const TabStops& tabStops() const { return tabs_; }
    DisplayTableStack& displayTables() { return tables_; }
    const DisplayTableStack& displayTables() const { return tables_; }
    int displayWidth(std::span<const std::uint8_t> text, int startColumn) const {
        return nib::displayWidth(tables_.table(), tabs_, text, startColumn);
    }

    // Writes on the screen itself, past the windows (the "Working" sign); it
    // stays until a window draws over it.
    void writeScreen(int row, int column, std::string_view text, std::uint8_t attribute);
    // Draws every row of the window again on the next flush.
    void touchWindow(int index);
    // Draws the whole screen again: blanks, then every window that is not
    // covered (the redraw function).
    void touchScreen();

    // While set, nothing reaches the window; the images still follow.
    void setOutputSuppressed(bool suppressed) { suppressed_ = suppressed; }
    bool outputSuppressed() const { return suppressed_; }

    // Composes the changed rows and hands the screen and caret to the window.
    void flush();
    const ScreenImage& screen() const { return screen_; }

    void beep() { window_.beep(); }
    void setCaption(std::string_view caption) { window_.setCaption(caption); }
    void showWaitCursor(bool shown) { window_.showWaitCursor(shown); }
    EditorWindow& editorWindow() { return window_; }

private:
    kov::Status checkIndex(int index) const;
    kov::Status validate(const WindowSpec& spec) const;
    void layOut(ScreenWindow& w, const WindowSpec& spec);
    void drawBorders(ScreenWindow& w);
    void putCell(ScreenWindow& w, int imageRow, int imageColumn, std::uint8_t character, std::uint8_t videoBits);
    void clearTextRow(ScreenWindow& w, int textRow, int fromColumn);
    int writeCells(ScreenWindow& w, std::span<const std::uint8_t> text, int column, std::uint8_t videoBits,
                   Highlight highlight);
    void raise(int index);
    void recomputeCover();
    void composeWindow(const ScreenWindow& w);
    void markScreenRows(int first, int last);

    EditorWindow& window_;
    bool initialised_ = false;
    unsigned options_ = 0;
    int columns_ = kDefaultScreenColumns;
    bool colourMode_ = false;
    bool suppressed_ = false;
    std::array<std::unique_ptr<ScreenWindow>, kWindowSlots> slots_{};
    int current_ = -1;
    std::uint64_t raiseCounter_ = 0;
    TabStops tabs_;
    DisplayTableStack tables_;
    ScreenImage screen_;
    int dirtyFirst_ = 0;
    int dirtyLast_ = -1;
    bool caretChanged_ = true;
    int caretRow_ = -1;
    int caretColumn_ = -1;
};

}  // namespace nib
