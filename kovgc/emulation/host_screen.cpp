/*
 * Writes a run of glyphs so that any overflow past the line collapses onto the last cell.
 */
#include "kovgc/emulation/host_screen.h"

namespace kov::gc {

void writeGlyphRun(ScreenModel& model, std::span<const std::uint8_t> glyphs) {
    if (glyphs.empty()) return;
    const std::size_t beforeLastCell = static_cast<std::size_t>(kLineCells - 1 - model.cursorColumn());
    if (glyphs.size() <= beforeLastCell + 1) {
        model.write(glyphs);
        return;
    }
    // At column 297 of 300, two glyphs fit before the last cell, then the run's final glyph lands
    // in it.
    model.write(glyphs.first(beforeLastCell));
    model.write(glyphs.back());
}

}  // namespace kov::gc
