// Turns the screen model into text runs for the window to draw: each run is
// a stretch of one row whose cells share foreground and background colours,
// drawn with one text call.
#pragma once

#include <cstdint>
#include <span>

#include "kovgc/emulation/screen_model.h"
#include "kovgc/emulation/scrollback.h"

namespace kov::gc {

struct TextRun {
    int row = 0;
    int column = 0;
    std::span<const std::uint8_t> chars;
    // Parallel to chars: a cell's Unicode text where it has one (cell_text).
    std::span<const char32_t> text;
    Rgb foreground = 0;
    Rgb background = 0;
};

class RunPainter {
public:
    virtual ~RunPainter() = default;
    virtual void drawRun(const TextRun& run) = 0;
};

// Draws columns first..last of one line's cells (those it has) at a window row.
void paintRowCells(int row, const RowCells& cells, int firstColumn, int lastColumn, RunPainter& painter);

// Draws every cell of the area that lies on the screen (rows x columns).
void paintCells(const ScreenModel& model, const CellRect& area, RunPainter& painter);

}  // namespace kov::gc
