// Paints what the window shows: the rows of the scrollback view, with the
// selected cells in reverse (foreground and background exchanged).
#pragma once

#include "kovgc/emulation/screen_painter.h"
#include "kovgc/emulation/scrollback_view.h"
#include "kovgc/emulation/selection.h"

namespace kov::gc {

void paintView(const ScrollbackView& view, const Selection& selection, GlyphText text, const CellRect& area,
               RunPainter& painter);

}  // namespace kov::gc
