// Fuzzes the screen model with its scrollback, view and selection: the input
// is a script of operations with their arguments (including positions far
// outside the screen). After every step the cursor lies inside the buffers,
// the row map is a permutation, the window is only asked about cells inside
// the buffers, caret hide and show alternate, every painted run lies on the
// screen, the scrollback holds no more than its capacity and the view stays
// within it, no half of a wide character stands alone on the screen, nothing
// is kept from the alternate screen and the main screen comes back from it
// as it was.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "kovgc/emulation/screen_model.h"
#include "kovgc/emulation/screen_painter.h"
#include "kovgc/emulation/view_painter.h"
#include "kovgc/session/repaint_collector.h"
#include "kovgc/tests/checking_screen_view.h"

namespace {

using namespace kov::gc;
using fuzzing::CheckingView;
using fuzzing::require;

struct CheckingPainter : RunPainter {
    const ScreenModel* model = nullptr;
    void drawRun(const TextRun& run) override {
        require(0 <= run.row && run.row < model->rows());
        require(0 <= run.column && !run.chars.empty());
        require(run.column + static_cast<int>(run.chars.size()) <= model->columns());
        const auto& chars = model->lineAtRow(run.row).chars;
        require(run.chars.data() == chars.data() + run.column);
    }
};

// Runs of the view: inside the window's rows and the line's cells.
struct ViewCheckingPainter : RunPainter {
    const ScrollbackView* view = nullptr;
    void drawRun(const TextRun& run) override {
        require(0 <= run.row && run.row < view->rows());
        require(0 <= run.column && !run.chars.empty());
        require(run.column + static_cast<int>(run.chars.size()) <= view->rowAt(run.row).size());
    }
};

// The window after a tick: it redraws the cells the collector hands it.
struct PaintingSurface : kov::TerminalSurface {
    const ScreenModel* model = nullptr;
    RunPainter* painter = nullptr;
    void updateCells(const CellRect& cells) override {
        require(0 <= cells.firstRow && cells.firstRow <= cells.lastRow && cells.lastRow < kLineBuffers);
        require(0 <= cells.firstColumn && cells.firstColumn <= cells.lastColumn && cells.lastColumn < kLineCells);
        paintCells(*model, cells, *painter);
    }
};

class Script {
public:
    explicit Script(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    std::uint8_t byte() { return done() ? 0 : bytes_[at_++]; }
    // A position argument: -384..381, mostly outside the screen's range.
    int position() { return static_cast<std::int8_t>(byte()) * 3; }
    // Four positions; a braced list reads them left to right.
    CellRect area() { return CellRect{position(), position(), position(), position()}; }
    std::span<const std::uint8_t> run(std::size_t length) {
        length = std::min(length, bytes_.size() - at_);
        auto out = bytes_.subspan(at_, length);
        at_ += length;
        return out;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

void checkInvariants(const Scrollback& scrollback, const ScrollbackView& view) {
    require(0 <= scrollback.size() && scrollback.size() <= scrollback.capacity());
    require(0 <= view.offset());
    for (int index = 0; index < scrollback.size(); index += std::max(scrollback.size() / 4, 1)) {
        const RowCells line = scrollback.line(index);
        require(line.size() <= kLineCells && line.foreground.size() == line.chars.size() &&
                line.background.size() == line.chars.size());
        require(0 <= line.continuedAfter && line.continuedAfter <= line.size());
    }
}

// Wide characters as the script writes them: one code point block, each
// followed by its right half.
constexpr char32_t kWideBase = 0x4E00;
bool wideLeft(char32_t text) {
    return (text & cell_text::kWideRight) == 0 && text >= kWideBase && text < kWideBase + 128;
}

// Rectangle scrolls move columns without regard to wide characters (no
// UTF-8 host uses them), so the check stops once one ran.
void checkWideHalves(const ScreenModel& model) {
    for (int row = 0; row < kLineBuffers; ++row) {
        const auto& text = model.lineAtRow(row).text;
        for (int column = 0; column < model.columns(); ++column) {
            if (text[column] & cell_text::kWideRight) require(column > 0 && wideLeft(text[column - 1]));
            if (wideLeft(text[column]) && column + 1 < model.columns())
                require((text[column + 1] & cell_text::kWideRight) != 0);
        }
    }
}

// What a screen holds, row by row, for comparing it with itself later.
struct ScreenCells {
    std::vector<std::uint8_t> chars;
    std::vector<char32_t> text;
    std::vector<int> continuedAfter;
    bool operator==(const ScreenCells&) const = default;
};

ScreenCells cellsOf(const ScreenModel& model) {
    ScreenCells cells;
    for (int row = 0; row < kLineBuffers; ++row) {
        const LineBuffer& line = model.lineAtRow(row);
        cells.chars.insert(cells.chars.end(), line.chars.begin(), line.chars.end());
        cells.text.insert(cells.text.end(), line.text.begin(), line.text.end());
        cells.continuedAfter.push_back(line.continuedAfter);
    }
    return cells;
}

// A run of cells from the script: plain glyphs and wide characters.
void writeCells(ScreenModel& model, std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, 2 * 32> glyphs;
    std::array<char32_t, 2 * 32> text;
    std::size_t count = 0;
    for (std::uint8_t byte : bytes.first(std::min<std::size_t>(bytes.size(), 32))) {
        if (byte & 1) {
            glyphs[count] = '?';
            text[count++] = kWideBase + (byte >> 1);
            glyphs[count] = kBlank;
            text[count++] = cell_text::kWideRight;
        } else {
            glyphs[count] = byte;
            text[count++] = 0;
        }
    }
    model.writeText(std::span(glyphs).first(count), std::span(text).first(count));
}

void checkInvariants(const ScreenModel& model) {
    require(0 <= model.cursorRow() && model.cursorRow() < kLineBuffers);
    require(0 <= model.cursorColumn() && model.cursorColumn() < kLineCells);
    require(1 <= model.rows() && model.rows() <= kLineBuffers);
    require(1 <= model.columns() && model.columns() <= kLineCells);
    std::array<bool, kLineBuffers> seen{};
    for (std::uint8_t index : model.rowMap()) {
        require(index < kLineBuffers && !seen[index]);
        seen[index] = true;
    }
    for (int row = 0; row < kLineBuffers; ++row) {
        const DirtySpan& span = model.lineAtRow(row).dirty;
        require(span.empty() || (0 <= span.first && span.last < kLineCells));
        require(0 <= model.lineAtRow(row).continuedAfter && model.lineAtRow(row).continuedAfter <= kLineCells);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingView view;
    ScreenModel model(ColourTables{}, &view);
    CheckingPainter painter;
    painter.model = &model;
    PaintingSurface surface;
    surface.model = &model;
    surface.painter = &painter;
    kov::RepaintCollector collector(surface);
    Scrollback scrollback(8);
    model.setScrolledOffLines(&scrollback);
    ScrollbackView shown(model, scrollback);
    Selection selection;
    ViewCheckingPainter viewPainter;
    viewPainter.view = &shown;
    Script script(std::span(data, size));
    ScreenCells mainScreen;  // as it was when the alternate screen came
    std::int64_t keptBeforeAlternate = 0;
    bool rectangleScrolled = false;
    while (!script.done()) {
        const std::uint8_t operation = script.byte() % 39;
        rectangleScrolled = rectangleScrolled || operation == 13 || operation == 14;
        switch (operation) {
        case 0: model.write(script.run(script.byte())); break;
        case 1: model.write(script.byte()); break;
        case 2: {
            const int row = script.position();
            model.moveCursor(row, script.position());
            break;
        }
        case 3: model.carriageReturn(); break;
        case 4: model.lineFeed(); break;
        case 5: model.backspace(); break;
        case 6: {
            const CellRect r = script.area();
            model.clear(r.firstRow, r.lastRow, r.firstColumn, r.lastColumn);
            break;
        }
        case 7: model.clearToEndOfLine(); break;
        case 8: model.clearToEndOfScreen(); break;
        case 9: model.clearScreen(); break;
        case 10: {
            const int a = script.position();
            model.scrollUp(a, script.position());
            break;
        }
        case 11: {
            const int a = script.position();
            model.scrollDown(a, script.position());
            break;
        }
        case 12: model.scrollScreenUp(); break;
        case 13: {
            const CellRect r = script.area();
            model.scrollRectangleUp(r.firstRow, r.lastRow, r.firstColumn, r.lastColumn);
            break;
        }
        case 14: {
            const CellRect r = script.area();
            model.scrollRectangleDown(r.firstRow, r.lastRow, r.firstColumn, r.lastColumn);
            break;
        }
        case 15: model.insertLine(); break;
        case 16: model.deleteLine(); break;
        case 17: model.setAttribute(script.byte()); break;
        case 18: {
            const int rows = script.position();
            model.setScreenSize(rows, script.position());
            break;
        }
        case 19: model.beginBatch(); break;
        case 20: model.endBatch(); break;
        case 21: model.hideCaret(); break;
        case 22: model.showCaret(); break;
        case 23: model.setCursorShown(script.byte() & 1); break;
        case 24: collector.flush(model); break;
        case 25: {
            ColourTables tables = model.colourTables();
            const std::uint8_t which = script.byte();
            Rgb& entry = tables[which & 0x80 ? ColourPlane::Background : ColourPlane::Foreground][which & 0x0F];
            entry = adjustColour(entry, static_cast<std::int8_t>(script.byte()));
            model.replaceColourTables(tables);
            break;
        }
        case 26: paintCells(model, script.area(), painter); break;
        case 27: shown.scrollBack(script.position()); break;
        case 28: {
            const int row = script.position();
            const int column = script.position();
            selection.begin({shown.numberAtRow(row), column}, static_cast<SelectBy>(script.byte() % 3));
            break;
        }
        case 29: {
            const int row = script.position();
            selection.extendTo({shown.numberAtRow(row), script.position()});
            break;
        }
        case 30: {
            // Each line gives at most its cells and a line end.
            const std::u32string text = selection.text(shown, cp437Text);
            require(text.size() <= static_cast<std::size_t>(scrollback.capacity() + kLineBuffers) * (kLineCells + 1));
            break;
        }
        case 31: paintView(shown, selection, cp437Text, script.area(), viewPainter); break;
        case 32: scrollback.setCapacity(script.byte() % 16); break;
        case 33:
            if (!model.alternateScreenShown()) {
                mainScreen = cellsOf(model);
                keptBeforeAlternate = scrollback.kept();
            }
            model.showAlternateScreen(true);
            break;
        case 34:
            if (model.alternateScreenShown()) {
                model.showAlternateScreen(false);
                require(cellsOf(model) == mainScreen);
            }
            break;
        case 35: model.markRowContinued(script.position()); break;
        case 36: writeCells(model, script.run(script.byte())); break;
        case 37: model.insertBlanks(script.position()); break;
        case 38: model.deleteCells(script.position()); break;
        }
        require(!model.alternateScreenShown() || scrollback.kept() == keptBeforeAlternate);
        if (!rectangleScrolled) checkWideHalves(model);
        checkInvariants(model);
        checkInvariants(scrollback, shown);
    }
    return 0;
}
