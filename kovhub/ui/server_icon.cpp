/*
 * Draws the program icon with QPainter at several pixel sizes and gathers them in one QIcon, so
 * each use picks the closest size.
 */
#include "kovhub/ui/server_icon.h"

#include <QPainter>
#include <QPixmap>

namespace kov::hub {

namespace {

// Drawn on a 64 x 64 grid, the SVG's view box.
QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scales the 64-unit grid to the pixmap. For size 16 the factor is 0.25, so the 60-unit
    // background becomes a 15-pixel square.
    painter.scale(size / 64.0, size / 64.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);

    // Links from the disk to the nodes.
    painter.setPen(QPen(QColor(0xd8, 0xe6, 0xf5), 3));
    for (QPointF node : {QPointF(14, 14), QPointF(50, 14), QPointF(14, 50)}) painter.drawLine(QPointF(36, 38), node);

    // Nodes.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xc8, 0x3d));
    for (QPointF node : {QPointF(14, 14), QPointF(50, 14), QPointF(14, 50)}) painter.drawEllipse(node, 6, 6);

    // The disk: a cylinder.
    painter.setBrush(QColor(0xf2, 0xf2, 0xf2));
    // The cylinder body is a rectangle with a lower ellipse for its bottom curve. The upper
    // ellipse is drawn last so that it covers the body's top edge.
    painter.drawRect(QRectF(26, 34, 28, 16));
    painter.drawEllipse(QRectF(26, 44, 28, 12));
    painter.setBrush(QColor(0xc4, 0xd3, 0xe6));
    painter.drawEllipse(QRectF(26, 28, 28, 12));
    return pixmap;
}

}  // namespace

QIcon serverIcon() {
    QIcon icon;
    // Seven sizes, from 16 to 128 pixels, each drawn from the same grid.
    for (int size : {16, 22, 24, 32, 48, 64, 128}) icon.addPixmap(drawIcon(size));
    return icon;
}

}  // namespace kov::hub
