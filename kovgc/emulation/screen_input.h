// The input stage that the tick runs: screen bytes through the Telnet layer
// (Telnet mode) and into the active screen language, with the window's
// invalidation batched. A batch ends when the bytes run out or when an
// operation scrolled the screen, so a flood repaints once per scroll; no new
// batch starts while the window still owes the repaint of the last one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "kovgc/emulation/emulator_output.h"
#include "kovgc/emulation/kovterm_interpreter.h"
#include "kovgc/emulation/screen_model.h"
#include "kovgc/emulation/vt100_interpreter.h"

namespace kov::gc {

// Which screen language the session speaks.
enum class ScreenLanguage : std::uint8_t {
    KovTerm,  // the host's own link
    Telnet,   // VT100 behind the Telnet layer
};

// Where the screen bytes come from (the screen ring).
class ScreenByteSource {
public:
    virtual ~ScreenByteSource() = default;
    // Moves up to into.size() bytes out of the source; 0 when it is empty.
    virtual std::size_t take(std::span<std::uint8_t> into) = 0;
};

class ScreenInput {
public:
    ScreenInput(ScreenModel& model, EmulatorOutput& output);

    // One tick's batch: unless a repaint is pending, bytes from the source
    // until it is empty or the screen scrolled, then the batch's one repaint
    // request. Bytes taken but not yet interpreted wait for the next tick.
    // Returns the bytes interpreted.
    std::size_t runBatch(ScreenByteSource& source, ScreenLanguage language);

    // Interprets bytes in order, stopping inside a batch after a scroll;
    // returns how many it took.
    std::size_t feed(std::span<const std::uint8_t> bytes, ScreenLanguage language);

    Vt100Interpreter& vt100() { return vt100_; }
    KovTermInterpreter& kovTerm() { return kovTerm_; }
    // Bytes taken from the source and still waiting.
    std::size_t waiting() const { return end_ - at_; }

private:
    // One byte that the Telnet layer left, or any byte in Kov-Term mode.
    std::size_t interpret(std::span<const std::uint8_t> bytes, ScreenLanguage language);

    ScreenModel& model_;
    EmulatorOutput& output_;
    Vt100Interpreter vt100_;
    KovTermInterpreter kovTerm_;
    std::array<std::uint8_t, 4096> taken_{};
    std::size_t at_ = 0;
    std::size_t end_ = 0;
};

}  // namespace kov::gc
