// What the two screen languages hand to the rest of the client besides the
// screen model: replies for the host, printer bytes, channel and display
// switches, the keyboard indicators, and the Telnet layer that sees each
// screen byte first in Telnet mode. Every member does nothing (or passes the
// byte on) by default, so a test or the session driver overrides only what
// it needs. All are called on the GUI thread, from the tick.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kov::gc {

class EmulatorOutput {
public:
    virtual ~EmulatorOutput() = default;

    // A terminal report (status report, device attributes): queue it on the
    // upstream ring and run the sender.
    virtual void reply(std::span<const std::uint8_t> bytes) { (void)bytes; }
    // Printer-controller mode: bytes for the printer ring instead of the screen.
    virtual void print(std::span<const std::uint8_t> bytes) { (void)bytes; }
    // The host's screen language switches the downstream channel
    // (1 screen, 3 printer).
    virtual void selectDownstreamChannel(int channel) { (void)channel; }
    // The host's keyboard indicators: the Caps Lock light.
    virtual void showCapsLock(bool on) { (void)on; }
    // The display switches to 80 or 132 columns and recomputes the screen size.
    virtual void selectColumns(int columns) { (void)columns; }

    // Telnet mode: the Telnet layer sees each screen byte first and returns
    // what is left for the interpreter (nothing when it consumed the byte).
    virtual std::optional<std::uint8_t> throughTelnet(std::uint8_t byte) { return byte; }
    // True while the Telnet layer is inside a command. Outside one it passes
    // every byte but IAC (255) unchanged, so runs of text need not visit it.
    virtual bool telnetInCommand() const { return false; }
};

}  // namespace kov::gc
