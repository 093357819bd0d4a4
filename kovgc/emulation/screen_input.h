// The screen language in force: the data path hands it the screen bytes
// that the Telnet filter left (Telnet mode) or all of them (Kov-Term mode).
// A VT100 sequence begun before a switch to Kov-Term still ends in the VT100
// collector.
#pragma once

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

class ScreenInput {
public:
    ScreenInput(ScreenModel& model, EmulatorOutput& output);

    // Interprets bytes in order until the language stops (after a scroll
    // inside a batch, after a byte that switched the downstream channel, or
    // at a full printer ring); returns how many it took.
    std::size_t feed(std::span<const std::uint8_t> bytes, ScreenLanguage language);

    Vt100Interpreter& vt100() { return vt100_; }
    const Vt100Interpreter& vt100() const { return vt100_; }
    KovTermInterpreter& kovTerm() { return kovTerm_; }
    const KovTermInterpreter& kovTerm() const { return kovTerm_; }

private:
    Vt100Interpreter vt100_;
    KovTermInterpreter kovTerm_;
};

}  // namespace kov::gc
