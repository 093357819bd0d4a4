// What the screen languages hand back to the session: terminal reports go
// up the link, printer-controller bytes to the printer ring, channel and
// column switches to the link and the display, bytes through the Telnet
// layer in Telnet mode. GUI thread, from the tick.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kovgc/emulation/display.h"
#include "kovgc/emulation/emulator_output.h"
#include "kovgc/session/link.h"

namespace kov {

class HostScreenOutput final : public gc::EmulatorOutput {
public:
    HostScreenOutput(Link& link, gc::Display& display) : link_(link), display_(display) {}

    void reply(std::span<const std::uint8_t> bytes) override {
        // A report the upstream ring cannot take is dropped, as a key would be.
        for (std::uint8_t byte : bytes) link_.queueUpstream(byte);
        link_.runSender();
    }
    void print(std::span<const std::uint8_t> bytes) override {
        link_.printBytes(bytes);
    }
    void selectDownstreamChannel(int channel) override {
        link_.selectDownstream(channel == 3 ? link::Channel::Printer : link::Channel::Screen);
    }
    void showCapsLock(bool on) override { capsLockShown_ = on; }
    void selectColumns(int columns) override {
        if (columns == gc::kWideColumns) display_.switchTo132Columns();
        else display_.switchTo80Columns();
    }
    std::optional<std::uint8_t> throughTelnet(std::uint8_t byte) override { return link_.telnet().filter(byte); }
    bool telnetInCommand() const override { return link_.telnet().inCommand(); }

    // The host's Caps Lock light; a PC's keyboard light is not ours to set.
    bool capsLockShown() const { return capsLockShown_; }

private:
    Link& link_;
    gc::Display& display_;
    bool capsLockShown_ = false;
};

}  // namespace kov
