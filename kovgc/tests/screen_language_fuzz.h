// The body of the screen-language fuzzers: any bytes go along the data path
// that the tick runs (receive ring, demultiplexer, Telnet filter, the screen
// language in force), arriving in pieces whose size the first byte chooses
// (its low 6 bits). In Telnet mode its top bit makes the host a UTF-8 one,
// and the next bit gives that host's screen 30 x 132 cells to start with and
// lets the grid change as a window the user drags: a piece that starts with
// NUL (which the screen ignores) first sets the size from its next byte.
// After every round the cursor is on the screen, the window was only asked
// about cells inside the buffers, caret hide and show alternate, the row map
// is a permutation, no half of a wide character stands alone on a UTF-8
// host's screen, and the receive ring has been drained; no line is kept from
// the alternate screen.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "kovgc/emulation/host_screen.h"
#include "kovgc/session/data_path.h"
#include "kovgc/emulation/utf8_text.h"
#include "kovgc/session/receive_stage.h"
#include "kovgc/tests/checking_screen_view.h"

namespace kov::gc::fuzzing {

// The printer service's part: the printer ring is emptied at its turn.
struct DrainingEvents : LinkEvents {
    PrinterRing* printer = nullptr;
    void servicePrinter() override {
        std::array<std::uint8_t, 512> drained;
        while (printer->take(drained) > 0) {
        }
        printer->resumeIfDrained();
    }
};

// Time that never runs out: each round ends when the bytes do.
struct StoppedClock : TickClock {
    std::chrono::steady_clock::time_point now() const override { return {}; }
};

// Where scrolled-off lines would go: none while the alternate screen is shown.
struct CheckingScrolledOffLines : ScrolledOffLines {
    const ScreenModel* model = nullptr;
    void keep(const LineBuffer& line, int columns) override {
        require(!model->alternateScreenShown());
        require(0 <= line.continuedAfter && line.continuedAfter <= kLineCells && columns <= kLineCells);
    }
    void clear() override {}
};

inline void checkScreen(const ScreenModel& model, bool utf8) {
    std::array<bool, kLineBuffers> seen{};
    for (std::uint8_t index : model.rowMap()) {
        require(index < kLineBuffers && !seen[index]);
        seen[index] = true;
    }
    if (!utf8) return;
    for (int row = 0; row < model.rows(); ++row) {
        const auto& text = model.lineAtRow(row).text;
        for (int column = 0; column + 1 < model.columns(); ++column) {
            const bool right = (text[column + 1] & cell_text::kWideRight) != 0;
            const bool left = (text[column] & cell_text::kWideRight) == 0 && text[column] != 0 &&
                              cellWidth(cell_text::codePoint(text[column])) == 2;
            require(left == right);
        }
    }
}

inline void fuzzScreenLanguage(const std::uint8_t* data, std::size_t size, ScreenLanguage language) {
    if (size == 0) return;
    const bool utf8 = language == ScreenLanguage::Telnet && (data[0] & 0x80) != 0;
    CheckingView view{kHostRows};
    ScreenModel model(ColourTables{}, &view);
    const bool resizing = utf8 && (data[0] & 0x40) != 0;
    if (resizing) model.setScreenSize(kLineBuffers, 132);
    if (utf8) view.caretRows = model.rows();
    CheckingScrolledOffLines scrolledOff;
    scrolledOff.model = &model;
    model.setScrolledOffLines(&scrolledOff);
    DrainingEvents events;
    DataPath path(model, events);
    events.printer = &path.printerRing();
    path.sender().setMode(language == ScreenLanguage::Telnet ? SessionMode::Telnet : SessionMode::KovTerm);
    if (utf8) path.setProfile(HostProfile::Utf8);
    ReceiveStage stage(path.receivePath());
    stage.setLinkCoding(!utf8);
    const StoppedClock clock;
    const std::size_t piece = data[0] % 64 + 1;
    for (std::span<const std::uint8_t> rest(data + 1, size - 1); !rest.empty();) {
        std::span<const std::uint8_t> read = rest.first(std::min(piece, rest.size()));
        rest = rest.subspan(read.size());
        if (resizing && read.size() > 1 && read[0] == 0) {
            model.setScreenSize(1 + read[1] % kLineBuffers, 1 + read[1] * 37 % kLineCells);
            view.caretRows = model.rows();
            // As the tick does after every change of the grid.
            path.windowSizeChanged(model.columns(), model.rows());
        }
        while (!read.empty()) read = read.subspan(stage.take(read));
        path.pump(clock, clock.now() + std::chrono::seconds(1));
        require(path.receivePath().ring.empty());
        require(0 <= model.cursorRow() && model.cursorRow() < model.rows());
        require(0 <= model.cursorColumn() && model.cursorColumn() < kLineCells);
        // A UTF-8 host's screen keeps the cursor inside the window's grid.
        require(!utf8 || model.cursorColumn() < model.columns());
        require(!view.caretHidden || !model.cursorShown());
        checkScreen(model, utf8);
        model.finishRepaint();
    }
}

}  // namespace kov::gc::fuzzing
