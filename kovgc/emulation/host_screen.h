// What both screen languages do to the model alike. A host addresses a
// screen of 25 rows, and at most 300 columns (the line length); positions it
// gives are held inside that before they reach the model, so a wrong or
// hostile address never lands on a row the window does not show. Runs of
// text go to the model in one call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "kovgc/emulation/screen_model.h"

namespace kov::gc {

inline constexpr int kHostRows = 25;
inline constexpr int kHostColumns = kLineCells;

// 1-based positions as the host speaks them.
constexpr int holdHostRow(int row) { return std::clamp(row, 1, kHostRows); }
constexpr int holdHostColumn(int column) { return std::clamp(column, 1, kHostColumns); }

// The cursor's 1-based position.
inline int cursorRowOf(const ScreenModel& model) { return model.cursorRow() + 1; }
inline int cursorColumnOf(const ScreenModel& model) { return model.cursorColumn() + 1; }

// Moves to a 1-based position, held inside the host's screen.
inline void placeCursor(ScreenModel& model, int row, int column) {
    model.moveCursor(holdHostRow(row) - 1, holdHostColumn(column) - 1);
}

// Writes the glyphs as if one at a time: the column advances and stops at
// the last cell, where each further glyph replaces the one before. The model
// keeps only what fits, so a run too long for the line is written as the
// part that fits before the last cell, then its last glyph into that cell.
void writeGlyphRun(ScreenModel& model, std::span<const std::uint8_t> glyphs);

}  // namespace kov::gc
