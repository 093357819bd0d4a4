// Cell attributes and colours. A cell's attribute byte holds video bits
// (underline, reverse, bold, blink); a window turns them into a PC text
// attribute byte (low nibble foreground colour, high nibble background) by
// its table of 16 entries, and the window layer turns the 16 colour numbers
// into RGB by the two fixed tables below.
#pragma once

#include <array>
#include <cstdint>

namespace nib {

namespace video {
inline constexpr std::uint8_t kNormal = 0x00;
inline constexpr std::uint8_t kBorder = 0x01;  // border and title cells: the border colours
inline constexpr std::uint8_t kBlink = 0x08;
inline constexpr std::uint8_t kBold = 0x10;
inline constexpr std::uint8_t kUnderline = 0x20;
inline constexpr std::uint8_t kReverse = 0x40;  // also the select range
}  // namespace video

using AttributeTable = std::array<std::uint8_t, 16>;

// Indexed by underline 1, reverse 2, bold 4, blink 8.
inline constexpr AttributeTable kDefaultAttributes = {0x07, 0x01, 0x70, 0x01, 0x0F, 0x09, 0x70, 0x09,
                                                      0x07, 0x81, 0xF0, 0x81, 0x8F, 0x89, 0xF0, 0x89};

// The table index of a cell's video bits.
constexpr int attributeIndex(std::uint8_t videoBits) {
    return ((videoBits & video::kUnderline) ? 1 : 0) | ((videoBits & video::kReverse) ? 2 : 0) |
           ((videoBits & video::kBold) ? 4 : 0) | ((videoBits & video::kBlink) ? 8 : 0);
}

// A window's four colour numbers: the border pair (border and title) and the
// text pair. A new window has (7, 0, 7, 0): light grey on black.
struct WindowColours {
    std::uint8_t borderForeground = 7;
    std::uint8_t borderBackground = 0;
    std::uint8_t textForeground = 7;
    std::uint8_t textBackground = 0;
    bool operator==(const WindowColours&) const = default;
};

constexpr std::uint8_t pcAttribute(std::uint8_t foreground, std::uint8_t background) {
    return static_cast<std::uint8_t>((background & 15) << 4 | (foreground & 15));
}

// The table a window uses: the default one, with entry 0 (normal) and entry
// 2 (reverse) taken from the text pair in colour mode.
AttributeTable windowAttributes(const WindowColours& colours, bool colourMode);

// The 16 colour numbers in RGB (0xRRGGBB). The values are the usual PC text
// palette: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, 8 dark grey, 9..15 the bright forms of 1..7 and white.
// Backgrounds use the same palette, so that reverse video mirrors normal.
inline constexpr std::array<std::uint32_t, 16> kForegroundRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
inline constexpr std::array<std::uint32_t, 16> kBackgroundRgb = kForegroundRgb;

}  // namespace nib
