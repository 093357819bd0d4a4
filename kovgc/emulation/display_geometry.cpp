/*
 * Turns cell positions and font metrics into pixel rectangles, turns a client area back into a
 * count of rows and columns, and lays out the full, partial and grid-sized windows from the
 * desktop's measurements. Positions are kept as "x y" text, read here for the partial window.
 */
#include "kovgc/emulation/display_geometry.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "kovgc/emulation/screen_model.h"

namespace kov::gc {

PixelRect cellsToPixels(const CellRect& cells, const FontMetrics& metrics) {
    return {cells.firstColumn * metrics.charWidth, cells.firstRow * metrics.lineHeight + kTextTopMargin,
            (cells.lastColumn - cells.firstColumn + 1) * metrics.charWidth,
            (cells.lastRow - cells.firstRow + 1) * metrics.lineHeight};
}

PixelRect caretRect(int row, int column, const FontMetrics& metrics) {
    // With the one-pixel top margin, row 0 of a 16-pixel font covers pixels 1..16; y = 15 puts the
    // 2-pixel caret on 15 and 16, the row's bottom two pixels.
    return {column * metrics.charWidth, (row + 1) * metrics.lineHeight - 1, metrics.charWidth, kCaretHeight};
}

ScreenSize screenSizeFor(int clientWidth, int clientHeight, const FontMetrics& metrics) {
    const int lineHeight = std::max(metrics.lineHeight, 1);
    const int charWidth = std::max(metrics.charWidth, 1);
    // Example: an 800 x 400 client with an 8 x 16 font gives 25 rows and 100 columns.
    return {std::clamp(clientHeight / lineHeight, 1, kLineBuffers), std::clamp(clientWidth / charWidth, 1, kLineCells)};
}

WindowRect fullWindowRect(const DisplayEnvironment& environment, bool atCreation) {
    // With frameWidth 6 the window is 6 pixels wider than the screen, and at creation it starts at
    // x = -3.
    return {atCreation ? -environment.frameWidth / 2 : 0, 0, environment.screenWidth + environment.frameWidth,
            environment.workAreaHeight};
}

WindowRect partialWindowRect(const DisplayEnvironment& environment, PartialPercent percent,
                             std::optional<std::string_view> positionValue) {
    const WindowRect full = fullWindowRect(environment, false);
    WindowRect rect;
    // Multiplying before dividing keeps precision, and the result rounds down: 1286 pixels at 80
    // percent gives 1028.
    rect.width = full.width * std::clamp(percent.width, 1, 100) / 100;
    rect.height = full.height * std::clamp(percent.height, 1, 100) / 100;
    std::optional<PixelPoint> position;
    if (positionValue) position = parsePosition(*positionValue);
    // A missing or unreadable position centres the window, using the screen width rather than the
    // full window's width.
    if (position) {
        rect.x = position->x;
        rect.y = position->y;
    } else {
        rect.x = (environment.screenWidth - rect.width) / 2;
        rect.y = (environment.workAreaHeight - rect.height) / 2;
    }
    return rect;
}

WindowRect gridWindowRect(const ScreenSize& grid, const FontMetrics& metrics, const DisplayEnvironment& environment,
                          PixelPoint at) {
    const int clientWidth = grid.columns * std::max(metrics.charWidth, 1) + environment.besideCells;
    // Example: 25 rows of a 16-pixel font need 25 * 16 + 1 + 2 - 1 = 402 pixels of client height.
    const int clientHeight = grid.rows * std::max(metrics.lineHeight, 1) + kTextTopMargin + kCaretHeight - 1;
    return {at.x, at.y, clientWidth + environment.frameWidth, clientHeight + environment.frameHeight};
}

std::string formatPosition(int x, int y) {
    char text[32];
    // Two ints, a space and the terminator fit in 32 bytes.
    std::snprintf(text, sizeof text, "%d %d", x, y);
    return text;
}

std::optional<PixelPoint> parsePosition(std::string_view value) {
    PixelPoint point;
    const char* at = value.data();
    const char* end = value.data() + value.size();
    // Leading spaces are skipped before each number; text after the second number is ignored, so
    // "10 20" and "10 20 x" both give (10, 20), while "10" alone fails.
    for (int* coordinate : {&point.x, &point.y}) {
        while (at < end && *at == ' ') ++at;
        auto [next, error] = std::from_chars(at, end, *coordinate);
        if (error != std::errc()) return std::nullopt;
        at = next;
    }
    return point;
}

}  // namespace kov::gc
