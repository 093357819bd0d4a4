/*
 * Turns a "COLSxROWS" grid text into a screen size and back. parseGrid reads two decimal numbers
 * around one x or X, and formatGrid writes them with a lower-case x, so "80X24" parses and formats
 * back as "80x24".
 */
#include "kovgc/session/grid_text.h"

#include <charconv>

#include "kovgc/emulation/screen_model.h"

namespace kov {

std::optional<gc::ScreenSize> parseGrid(std::string_view text) {
    gc::ScreenSize grid;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    auto [afterColumns, columnsError] = std::from_chars(at, end, grid.columns);
    // An empty text, a missing column count, a text that ends after the columns, or any separator
    // but x or X fails here.
    if (columnsError != std::errc() || afterColumns == end || (*afterColumns != 'x' && *afterColumns != 'X'))
        return std::nullopt;
    auto [afterRows, rowsError] = std::from_chars(afterColumns + 1, end, grid.rows);
    // Anything after the rows, such as "132x30 " or "132x", makes the text no grid.
    if (rowsError != std::errc() || afterRows != end) return std::nullopt;
    if (grid.columns < 1 || grid.columns > gc::kLineCells || grid.rows < 1 || grid.rows > gc::kLineBuffers) return std::nullopt;
    return grid;
}

std::string formatGrid(const gc::ScreenSize& grid) {
    return std::to_string(grid.columns) + "x" + std::to_string(grid.rows);
}

}  // namespace kov
