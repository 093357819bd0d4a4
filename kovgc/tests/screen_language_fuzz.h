// The body of the screen-language fuzzers: any bytes go through the input
// stage in batches, as the tick feeds them, in pieces whose size the first
// byte chooses. After every batch the cursor is on the screen, the window
// was only asked about cells inside the buffers, caret hide and show
// alternate, and every batch that had bytes took at least one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "kovgc/emulation/host_screen.h"
#include "kovgc/emulation/screen_input.h"
#include "kovgc/tests/checking_screen_view.h"

namespace kov::gc::fuzzing {

class PieceSource : public ScreenByteSource {
public:
    PieceSource(std::span<const std::uint8_t> bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
    std::size_t take(std::span<std::uint8_t> into) override {
        const std::size_t count = std::min({into.size(), piece_, bytes_.size()});
        std::memcpy(into.data(), bytes_.data(), count);
        bytes_ = bytes_.subspan(count);
        return count;
    }
    bool empty() const { return bytes_.empty(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t piece_;
};

inline void fuzzScreenLanguage(const std::uint8_t* data, std::size_t size, ScreenLanguage language) {
    if (size == 0) return;
    CheckingView view{kHostRows};
    ScreenModel model(ColourTables{}, &view);
    EmulatorOutput output;
    ScreenInput input(model, output);
    PieceSource source(std::span(data + 1, size - 1), data[0] % 64 + 1);
    while (!source.empty() || input.waiting() > 0) {
        const std::size_t taken = input.runBatch(source, language);
        require(taken > 0);
        require(0 <= model.cursorRow() && model.cursorRow() < model.rows());
        require(0 <= model.cursorColumn() && model.cursorColumn() < kLineCells);
        require(!view.caretHidden || !model.cursorShown());
        model.finishRepaint();
    }
}

}  // namespace kov::gc::fuzzing
