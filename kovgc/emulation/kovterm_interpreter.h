// The Kov-Term screen language of the host's own link: a numbered state
// machine fed one screen byte at a time (runs of text in the ground state go
// to the model in one call). Cursor addresses are single offset bytes,
// attributes come as codes or raw bytes, and ESC $ d jumps to state d - 48.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "kovgc/emulation/emulator_output.h"
#include "kovgc/emulation/screen_model.h"

namespace kov::gc {

class KovTermInterpreter {
public:
    KovTermInterpreter(ScreenModel& model, EmulatorOutput& output);
    KovTermInterpreter(const KovTermInterpreter&) = delete;
    KovTermInterpreter& operator=(const KovTermInterpreter&) = delete;

    // Interprets bytes in order. It stops after the byte that switched the
    // downstream channel and, inside a batch, after the byte whose operation
    // scrolled the screen; returns how many bytes it took, at least one when
    // any were given.
    std::size_t feed(std::span<const std::uint8_t> bytes);
    void feed(std::uint8_t byte) { feed(std::span<const std::uint8_t>(&byte, 1)); }

    int state() const { return state_; }
    std::uint8_t attribute() const { return attribute_; }
    std::uint8_t eraseAttribute() const { return eraseAttribute_; }
    bool capsLockShown() const { return capsLockShown_; }

private:
    // One byte in the current state; sets the next state.
    void step(std::uint8_t byte);
    void ground(std::uint8_t byte);
    void afterEscape(std::uint8_t byte);
    void setAttribute(std::uint8_t attribute);
    void reroute(int channel);
    // Runs an operation in another attribute, then restores the current one.
    template <typename Operation>
    void inAttribute(std::uint8_t attribute, Operation operation);
    // The rectangle of rows p1..p3 and columns p2..p4, held on the screen.
    void clearRectangle();
    void scrollRectangle(bool up);
    void scrollRegion(bool up, std::uint8_t newRowAttribute);
    void moveRows(int delta);

    ScreenModel& model_;
    EmulatorOutput& output_;
    int state_ = 0;
    std::uint8_t attribute_ = kInitialAttribute;
    std::uint8_t eraseAttribute_ = 0;
    bool capsLockShown_ = false;
    bool rerouted_ = false;
    int savedRow_ = 1;
    int regionTop_ = 1;
    int regionBottom_ = 1;
    std::array<std::uint8_t, 4> rectangle_{};
};

}  // namespace kov::gc
