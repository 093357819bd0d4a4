// One rectangular text window of the screen manager: its place on the
// screen, its borders and colours, and its own images of characters and
// video bits, from which the screen is composed. Rows and columns count
// from 1; text rows and columns count inside the borders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nib/engine/screen/colours.h"

namespace nib {

struct TextBuffer;

namespace border {
inline constexpr std::uint8_t kTop = 1;
inline constexpr std::uint8_t kBottom = 2;
inline constexpr std::uint8_t kLeft = 4;
inline constexpr std::uint8_t kRight = 8;
inline constexpr std::uint8_t kAll = kTop | kBottom | kLeft | kRight;
}  // namespace border

// Single-line box drawing characters of code page 437.
namespace box {
inline constexpr std::uint8_t kHorizontal = 0xC4;
inline constexpr std::uint8_t kVertical = 0xB3;
inline constexpr std::uint8_t kTopLeft = 0xDA;
inline constexpr std::uint8_t kBottomLeft = 0xC0;
inline constexpr std::uint8_t kBottomRight = 0xD9;
inline constexpr std::uint8_t kTopRight = 0xBF;
}  // namespace box

namespace window_flag {
inline constexpr std::uint32_t kCovered = 2;  // another window lies over it
inline constexpr std::uint32_t kCreated = 4;
}  // namespace window_flag

// Where a window goes: its set and its outer rectangle with borders.
struct WindowSpec {
    int windowSet = 0;
    int top = 1;
    int bottom = 1;
    int left = 1;
    int right = 1;
    std::uint8_t borders = 0;
};

struct ScreenWindow {
    int top = 0, bottom = 0, firstRow = 0, lastRow = 0;
    int left = 0, right = 0, firstColumn = 0, lastColumn = 0;
    int textColumns = 0, rowStride = 0, textRows = 0, rowsPlusOne = 0;
    int cursorRow = 1, cursorColumn = 1;
    std::uint8_t borders = 0;
    // Outer rows x outer columns; text row r lives in image row lineMap[r - 1].
    std::vector<std::uint8_t> cells;
    std::vector<std::uint8_t> attributes;
    std::vector<bool> lineDirty;     // per image row: not yet on the screen
    std::vector<int> lineMap;        // per text row
    std::vector<std::uint8_t> lineDrawn;  // per text row, for the buffer display
    int windowSet = 0;
    std::uint32_t flags = 0;
    TextBuffer* owner = nullptr;
    WindowColours colours;
    std::string title;
    std::uint64_t raisedAt = 0;      // stacking order: higher lies on top

    int outerRows() const { return bottom - top + 1; }
    int outerColumns() const { return right - left + 1; }
    std::size_t imageIndex(int imageRow, int imageColumn) const {
        return static_cast<std::size_t>(imageRow * outerColumns() + imageColumn);
    }
    bool overlaps(const ScreenWindow& other) const {
        return top <= other.bottom && other.top <= bottom && left <= other.right && other.left <= right;
    }
};

// What windowInfo reports.
struct WindowInfo {
    int top = 0, bottom = 0, left = 0, right = 0;
    std::uint8_t borders = 0;
    bool covered = false;
    bool created = false;
    WindowColours colours;
};

}  // namespace nib
