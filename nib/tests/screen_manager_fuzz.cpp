// Fuzzes the screen manager: the input is a script of window operations with
// arguments far outside their ranges. After every step each window's line
// map is a permutation of its text rows, its cursor lies in it and its
// images have its size; every screen handed over has the screen's size and
// the caret lies on it.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "nib/engine/screen/screen_manager.h"
#include "nib/tests/fuzz_script.h"

namespace {

using namespace nib;
using fuzzing::require;

// Stands in for the display and checks every screen and caret handed to it. It keeps the width of
// the latest screen so each caret is checked against that width, starting from the widest allowed
// width before any screen arrives.
class CheckingWindow : public EditorWindow {
public:
    void showScreen(const ScreenImage& image, int firstChanged, int lastChanged) override {
        require(image.rows == kScreenRows);
        require(image.columns >= 1 && image.columns <= kMaximumScreenColumns);
        require(image.cells.size() == static_cast<std::size_t>(image.rows * image.columns));
        // The changed rows must form a non-empty range inside the image, so firstChanged 0 with
        // lastChanged rows - 1 is the widest range allowed.
        require(0 <= firstChanged && firstChanged <= lastChanged && lastChanged < image.rows);
        columns = image.columns;
    }
    void placeCaret(int row, int column) override {
        require(0 <= row && row < kScreenRows);
        require(0 <= column && column < columns);
    }
    int columns = kMaximumScreenColumns;
};

void checkWindows(const ScreenManager& screen) {
    for (int index = 0; index < kWindowSlots; ++index) {
        const ScreenWindow* w = screen.window(index);
        if (w == nullptr) continue;
        // The text rows must sit inside the outer rows, which start no higher than row 1 and end
        // by the last screen row.
        require(1 <= w->top && w->top <= w->firstRow && w->firstRow <= w->lastRow && w->lastRow <= w->bottom);
        require(w->bottom <= kScreenRows);
        require(1 <= w->left && w->firstColumn <= w->lastColumn && w->right <= screen.columns());
        require(1 <= w->cursorRow && w->cursorRow <= w->textRows);
        require(1 <= w->cursorColumn && w->cursorColumn <= w->textColumns);
        // Cells and attributes cover the whole outer rectangle, borders included, with one entry
        // per position.
        require(w->cells.size() == static_cast<std::size_t>(w->outerRows() * w->outerColumns()));
        require(w->attributes.size() == w->cells.size());
        // Sorting a copy and matching it to consecutive values proves the line map is a
        // permutation: with top 2, firstRow 3 and 3 text rows, the sorted map must read 1, 2, 3.
        std::vector<int> rows = w->lineMap;
        std::sort(rows.begin(), rows.end());
        for (int r = 0; r < w->textRows; ++r) require(rows[static_cast<std::size_t>(r)] == w->firstRow - w->top + r);
    }
}

// Fields are read in WindowSpec order: a window set reduced modulo 13, two rows, two column bounds
// doubled, and a border byte.
WindowSpec specFrom(fuzzing::Script& script) {
    return {script.number() % 13, script.number(), script.number(), script.number() * 2, script.number() * 2,
            script.byte()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Script script({data, size});
    CheckingWindow window;
    ScreenManager screen(window);
    // For byte values 0 to 255 the width runs from 40 to 139 columns.
    screen.initScreen(0, 40 + script.byte() % 100);
    screen.setColourMode(script.byte() & 1);
    while (!script.done()) {
        // The range runs two past the last slot, so calls with out-of-range indexes are exercised
        // as well.
        const int index = script.number() % (kWindowSlots + 2);
        // Thirteen numbered operations, with the default case taking the remaining value 13.
        switch (script.byte() % 14) {
        case 0: {
            int created = -1;
            const WindowSpec spec = specFrom(script);
            const auto title = script.run(script.byte() % 40);
            screen.createWindow(spec, {reinterpret_cast<const char*>(title.data()), title.size()}, created);
            break;
        }
        case 1: screen.deleteWindow(index, script.byte() & 1); break;
        case 2: {
            const WindowSpec spec = specFrom(script);
            const WindowColours colours{script.byte(), script.byte(), script.byte(), script.byte()};
            screen.changeWindow(index, spec, &colours);
            break;
        }
        case 3: screen.selectWindow(index, nullptr); break;
        case 4: screen.moveCursor(script.number(), script.number() * 2); break;
        case 5: screen.writeText(script.run(script.byte() % 200), script.byte()); break;
        case 6: {
            // Begin and end are drawn independently, so a highlight may run backwards or past the
            // end of the line.
            const std::size_t begin = script.byte(), end = script.byte();
            screen.writeLine(script.run(script.byte()), {begin, end});
            break;
        }
        case 7: screen.scrollWindow(index, script.number(), script.number(), script.number()); break;
        case 8: {
            const auto title = script.run(script.byte() % 200);
            screen.setWindowTitle(index, {reinterpret_cast<const char*>(title.data()), title.size()});
            break;
        }
        case 9: screen.setTabStops(script.number()); break;
        case 10: screen.clearWindow(index); break;
        case 11: screen.clearToEndOfLine(); break;
        case 12: {
            const auto text = script.run(script.byte() % 20);
            screen.writeScreen(script.number(), script.number(), {reinterpret_cast<const char*>(text.data()), text.size()},
                               script.byte());
            break;
        }
        default:
            // The script may pop with nothing pushed. The flush after either call makes the table
            // change reach CheckingWindow at once.
            if (script.byte() & 1) screen.displayTables().push(script.byte() & 1);
            else screen.displayTables().pop();
            screen.flush();
            break;
        }
        // Every invariant is checked after each step rather than only at the end, so the step that
        // breaks one is the last one run.
        checkWindows(screen);
    }
    // A last flush sends whatever the final steps left pending through CheckingWindow's checks.
    screen.flush();
    return 0;
}
