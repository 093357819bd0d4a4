// What the two screen languages hand to the rest of the client besides the
// screen model: replies for the host, printer bytes, channel and display
// switches and the keyboard indicators. Every member does nothing by
// default, so a test or the data path overrides only what it needs. All are
// called on the GUI thread, from the tick.
#pragma once

#include <cstdint>
#include <cstddef>
#include <span>
#include <string_view>

namespace kov::gc {

class EmulatorOutput {
public:
    virtual ~EmulatorOutput() = default;

    // A terminal report (status report, device attributes): queue it on the
    // upstream ring and run the sender.
    virtual void reply(std::span<const std::uint8_t> bytes) { (void)bytes; }
    // Printer-controller mode: bytes for the printer ring instead of the
    // screen. Returns how many it took; the interpreter stops at the first
    // byte the printer ring has no room for.
    virtual std::size_t print(std::span<const std::uint8_t> bytes) { return bytes.size(); }
    // The host's screen language switches the downstream channel
    // (1 screen, 3 printer).
    virtual void selectDownstreamChannel(int channel) { (void)channel; }
    // The host's keyboard indicators: the Caps Lock light.
    virtual void showCapsLock(bool on) { (void)on; }
    // The display switches to 80 or 132 columns and recomputes the screen size.
    virtual void selectColumns(int columns) { (void)columns; }
    // A UTF-8 host named its window (ESC ] 0 or 2 ; text BEL): the text as
    // sent, without control characters; empty for none.
    virtual void hostTitle(std::string_view title) { (void)title; }

};

}  // namespace kov::gc
