#include "common/cell_widget/cell_glyphs.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <algorithm>

namespace kov::cells {

namespace {

// One axis of the cell: where it starts, how long it is, where a line of
// thickness t lies at its middle, and how far the two lines of a double arm
// sit from that middle.
struct Axis {
    int start;
    int length;
    int centre;
    int offset;
};

// Draws one arm of a box glyph. `along` runs the arm's way (y for up and
// down, x for left and right); `across` is the other axis. minusSide and
// plusSide are the perpendicular arms on either side of this arm's lines
// (left and right for a vertical arm, up and down for a horizontal one).
// Each line of the arm runs from the cell's edge to where it meets the
// perpendicular arms' lines, so corners and junctions close.
void drawArm(QPainter& painter, const QColor& colour, int thickness, const Axis& along, const Axis& across, Arm kind,
             bool fromStart, Arm minusSide, Arm plusSide, bool vertical) {
    if (kind == Arm::None) return;
    const int toward = fromStart ? -1 : 1;
    // The perpendicular arm's line nearer to this arm's edge, and the farther one.
    auto nearLine = [&](Arm arm) { return arm == Arm::Double ? along.centre + toward * along.offset : along.centre; };
    auto farLine = [&](Arm arm) { return arm == Arm::Double ? along.centre - toward * along.offset : along.centre; };
    auto draw = [&](int acrossAt, int stop) {
        const int first = fromStart ? along.start : stop;
        const int last = fromStart ? stop + thickness : along.start + along.length;
        const QRect line = vertical ? QRect(acrossAt, first, thickness, last - first)
                                    : QRect(first, acrossAt, last - first, thickness);
        painter.fillRect(line, colour);
    };
    if (kind == Arm::Single) {
        // One line, through to the farthest line of the arms it meets.
        const bool anyDouble = minusSide == Arm::Double || plusSide == Arm::Double;
        const bool any = minusSide != Arm::None || plusSide != Arm::None;
        draw(across.centre, any ? farLine(anyDouble ? Arm::Double : Arm::Single) : along.centre);
        return;
    }
    // Two lines: each stops at the nearer line of an arm on its own side, or
    // turns into the farther line of an arm on the other side.
    auto stopFor = [&](Arm ownSide, Arm otherSide) {
        if (ownSide != Arm::None) return nearLine(ownSide);
        if (otherSide != Arm::None) return farLine(otherSide);
        return along.centre;
    };
    draw(across.centre - across.offset, stopFor(minusSide, plusSide));
    draw(across.centre + across.offset, stopFor(plusSide, minusSide));
}

void drawBox(QPainter& painter, const QRect& cell, const BoxGlyph& glyph, const QColor& colour) {
    const int thickness = std::max(1, std::min(cell.width(), cell.height()) / 8);
    const Axis x{cell.x(), cell.width(), cell.x() + (cell.width() - thickness) / 2,
                 std::max(thickness + 1, cell.width() / 5)};
    const Axis y{cell.y(), cell.height(), cell.y() + (cell.height() - thickness) / 2,
                 std::max(thickness + 1, cell.height() / 8)};
    drawArm(painter, colour, thickness, y, x, glyph.up, true, glyph.left, glyph.right, true);
    drawArm(painter, colour, thickness, y, x, glyph.down, false, glyph.left, glyph.right, true);
    drawArm(painter, colour, thickness, x, y, glyph.left, true, glyph.up, glyph.down, false);
    drawArm(painter, colour, thickness, x, y, glyph.right, false, glyph.up, glyph.down, false);
}

QColor mixed(const QColor& foreground, const QColor& background, int foregroundPercent) {
    auto mix = [&](int f, int b) { return (f * foregroundPercent + b * (100 - foregroundPercent)) / 100; };
    return QColor(mix(foreground.red(), background.red()), mix(foreground.green(), background.green()),
                  mix(foreground.blue(), background.blue()));
}

void drawBlock(QPainter& painter, const QRect& cell, BlockPart part, const QColor& foreground,
               const QColor& background) {
    const int halfWidth = cell.width() / 2;
    const int halfHeight = cell.height() / 2;
    switch (part) {
    case BlockPart::Full: painter.fillRect(cell, foreground); break;
    case BlockPart::Lower: painter.fillRect(cell.adjusted(0, halfHeight, 0, 0), foreground); break;
    case BlockPart::Upper: painter.fillRect(QRect(cell.x(), cell.y(), cell.width(), halfHeight), foreground); break;
    case BlockPart::Left: painter.fillRect(QRect(cell.x(), cell.y(), halfWidth, cell.height()), foreground); break;
    case BlockPart::Right: painter.fillRect(cell.adjusted(halfWidth, 0, 0, 0), foreground); break;
    case BlockPart::Shade25: painter.fillRect(cell, mixed(foreground, background, 25)); break;
    case BlockPart::Shade50: painter.fillRect(cell, mixed(foreground, background, 50)); break;
    case BlockPart::Shade75: painter.fillRect(cell, mixed(foreground, background, 75)); break;
    }
}

}  // namespace

bool drawCellGlyph(QPainter& painter, const QRect& cell, std::uint8_t byte, const QColor& foreground,
                   const QColor& background) {
    if (const std::optional<BoxGlyph> glyph = boxGlyphOf(byte)) {
        drawBox(painter, cell, *glyph, foreground);
        return true;
    }
    if (const std::optional<BlockPart> part = blockGlyphOf(byte)) {
        drawBlock(painter, cell, *part, foreground, background);
        return true;
    }
    return false;
}

}  // namespace kov::cells
