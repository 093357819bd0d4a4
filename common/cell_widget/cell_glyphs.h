// The code page 437 characters the cell widget draws as rectangles rather
// than with the font, so that lines and blocks meet their neighbours without
// gaps whatever the font: the box-drawing characters (each described by its
// four arms, single or double) and the block and shade characters.
#pragma once

#include <cstdint>
#include <optional>

class QPainter;
class QRect;
class QColor;

namespace kov::cells {

enum class Arm : std::uint8_t { None, Single, Double };

struct BoxGlyph {
    Arm up;
    Arm down;
    Arm left;
    Arm right;
};

inline constexpr std::uint8_t kFirstBoxGlyph = 0xB3;
inline constexpr std::uint8_t kLastBoxGlyph = 0xDA;

// Arms written as four letters, up down left right: s single, d double, - none.
constexpr BoxGlyph box(const char (&arms)[5]) {
    auto arm = [](char c) { return c == 's' ? Arm::Single : c == 'd' ? Arm::Double : Arm::None; };
    return {arm(arms[0]), arm(arms[1]), arm(arms[2]), arm(arms[3])};
}

// byte        udlr
inline constexpr BoxGlyph kBoxGlyphs[kLastBoxGlyph - kFirstBoxGlyph + 1] = {
    /* B3 │ */ box("ss--"),
    /* B4 ┤ */ box("sss-"),
    /* B5 ╡ */ box("ssd-"),
    /* B6 ╢ */ box("dds-"),
    /* B7 ╖ */ box("-ds-"),
    /* B8 ╕ */ box("-sd-"),
    /* B9 ╣ */ box("ddd-"),
    /* BA ║ */ box("dd--"),
    /* BB ╗ */ box("-dd-"),
    /* BC ╝ */ box("d-d-"),
    /* BD ╜ */ box("d-s-"),
    /* BE ╛ */ box("s-d-"),
    /* BF ┐ */ box("-ss-"),
    /* C0 └ */ box("s--s"),
    /* C1 ┴ */ box("s-ss"),
    /* C2 ┬ */ box("-sss"),
    /* C3 ├ */ box("ss-s"),
    /* C4 ─ */ box("--ss"),
    /* C5 ┼ */ box("ssss"),
    /* C6 ╞ */ box("ss-d"),
    /* C7 ╟ */ box("dd-s"),
    /* C8 ╚ */ box("d--d"),
    /* C9 ╔ */ box("-d-d"),
    /* CA ╩ */ box("d-dd"),
    /* CB ╦ */ box("-ddd"),
    /* CC ╠ */ box("dd-d"),
    /* CD ═ */ box("--dd"),
    /* CE ╬ */ box("dddd"),
    /* CF ╧ */ box("s-dd"),
    /* D0 ╨ */ box("d-ss"),
    /* D1 ╤ */ box("-sdd"),
    /* D2 ╥ */ box("-dss"),
    /* D3 ╙ */ box("d--s"),
    /* D4 ╘ */ box("s--d"),
    /* D5 ╒ */ box("-s-d"),
    /* D6 ╓ */ box("-d-s"),
    /* D7 ╫ */ box("ddss"),
    /* D8 ╪ */ box("ssdd"),
    /* D9 ┘ */ box("s-s-"),
    /* DA ┌ */ box("-s-s"),
};

constexpr std::optional<BoxGlyph> boxGlyphOf(std::uint8_t byte) {
    if (byte < kFirstBoxGlyph || byte > kLastBoxGlyph) return std::nullopt;
    return kBoxGlyphs[byte - kFirstBoxGlyph];
}

// Blocks: which part of the cell is foreground. Shades mix the two colours.
enum class BlockPart : std::uint8_t { Full, Lower, Left, Right, Upper, Shade25, Shade50, Shade75 };

struct BlockGlyph {
    std::uint8_t byte;
    BlockPart part;
};

// byte   part
inline constexpr BlockGlyph kBlockGlyphs[] = {
    {0xB0, BlockPart::Shade25},  // ░
    {0xB1, BlockPart::Shade50},  // ▒
    {0xB2, BlockPart::Shade75},  // ▓
    {0xDB, BlockPart::Full},     // █
    {0xDC, BlockPart::Lower},    // ▄
    {0xDD, BlockPart::Left},     // ▌
    {0xDE, BlockPart::Right},    // ▐
    {0xDF, BlockPart::Upper},    // ▀
};

constexpr std::optional<BlockPart> blockGlyphOf(std::uint8_t byte) {
    for (const BlockGlyph& glyph : kBlockGlyphs)
        if (glyph.byte == byte) return glyph.part;
    return std::nullopt;
}

constexpr bool drawnAsRectangles(std::uint8_t byte) {
    return boxGlyphOf(byte).has_value() || blockGlyphOf(byte).has_value();
}

// Draws the byte's rectangles into the cell (its background already filled).
// False, with nothing drawn, for a byte the font draws.
bool drawCellGlyph(QPainter& painter, const QRect& cell, std::uint8_t byte, const QColor& foreground,
                   const QColor& background);

}  // namespace kov::cells
