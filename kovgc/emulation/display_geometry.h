// Where cells, the caret and the window lie in pixels, and how many rows and
// columns a client area holds with a given font.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kovgc/emulation/font_fitting.h"
#include "kovgc/emulation/screen_view.h"

namespace kov::gc {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Text is drawn one pixel below the top of its line.
inline constexpr int kTextTopMargin = 1;
inline constexpr int kCaretHeight = 2;

// The pixels of a block of cells: x = column x character width,
// y = row x line height + 1.
PixelRect cellsToPixels(const CellRect& cells, const FontMetrics& metrics);

// The caret: one character wide, 2 pixels high, on the bottom of its row.
PixelRect caretRect(int row, int column, const FontMetrics& metrics);

struct ScreenSize {
    int rows = 0;
    int columns = 0;
    bool operator==(const ScreenSize&) const = default;
};

// rows = client height / line height (1..30), columns = client width /
// character width (1..300); a font that measures 0 counts as 1 pixel.
ScreenSize screenSizeFor(int clientWidth, int clientHeight, const FontMetrics& metrics);

// What the window system reports about the desktop and its window frames.
struct DisplayEnvironment {
    int screenWidth = 0;
    int workAreaHeight = 0;
    // Pixels a window's frame adds around its client area: across (both
    // sides) and down (frame, caption and menu bar).
    int frameWidth = 6;
    int frameHeight = 0;
    // Pixels of the client area's width beside the cells (the scroll bar):
    // the fonts are fitted to the rest.
    int besideCells = 0;
};

// The partial window's share of the full one, from "kovterm.ini"
// (SMALLWPCT, SMALLHPCT); values are held inside 1..100.
struct PartialPercent {
    int width = 80;
    int height = 80;
};

using WindowRect = PixelRect;

struct PixelPoint {
    int x = 0;
    int y = 0;
};

// The full window: screen width + frame wide, work area high, at (-frame/2, 0)
// when created so its side frames fall off the screen, at (0, 0) afterwards.
WindowRect fullWindowRect(const DisplayEnvironment& environment, bool atCreation);

// A window whose client area holds the grid's cells (the caret's two
// pixels below the last row included), at the given place.
WindowRect gridWindowRect(const ScreenSize& grid, const FontMetrics& metrics, const DisplayEnvironment& environment,
                          PixelPoint at);

// The partial window: the percentages of the full one, at the stored position
// or centred in the work area.
WindowRect partialWindowRect(const DisplayEnvironment& environment, PartialPercent percent,
                             std::optional<std::string_view> positionValue);

// The settings value "Position": "%d %d".
inline constexpr const char* kPositionSetting = "Position";
std::string formatPosition(int x, int y);
std::optional<PixelPoint> parsePosition(std::string_view value);

}  // namespace kov::gc
