// The data path of the client, one way: receive ring → link demultiplexer
// → Telnet filter (Telnet mode) → the screen language in force → screen
// model, with printer output in the printer ring and replies in the
// sender's upstream ring. pump() is the one loop that moves host bytes
// along it; the tick runs it, and so do the fuzzers and the benchmarks,
// fed through the receive ring. GUI thread, except the receive path's
// writing end, which belongs to the receiver thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "kovgc/emulation/display.h"
#include "kovgc/emulation/emulator_output.h"
#include "kovgc/emulation/screen_input.h"
#include "kovgc/emulation/screen_model.h"
#include "kovgc/session/link_demux.h"
#include "kovgc/session/link_events.h"
#include "kovgc/session/printer_ring.h"
#include "kovgc/session/receive_path.h"
#include "kovgc/session/sender.h"
#include "kovgc/session/telnet.h"
#include "kovgc/session/tick_clock.h"

namespace kov {

class DataPath final : private ScreenChannel, private gc::EmulatorOutput {
public:
    // `display`, when given, follows the host's 80/132-column switches.
    DataPath(gc::ScreenModel& model, LinkEvents& events, gc::Display* display = nullptr);
    DataPath(const DataPath&) = delete;
    DataPath& operator=(const DataPath&) = delete;

    // Moves host bytes along the path in rounds, with the printer service's
    // turn between rounds while the printer ring is nearly full, until the
    // receive ring is empty and the receiver brings nothing more, or the
    // deadline has passed. The screen model's invalidations are batched; a
    // scroll ends a batch.
    // Returns whether the flood goes on: the deadline came while bytes
    // still waited or the receiver was still bringing them.
    bool pump(const TickClock& clock, std::chrono::steady_clock::time_point deadline);

    // The host's profile, set before connecting: a UTF-8 host's stream
    // carries no link bytes either way, and its screen is the UTF-8 one.
    void setProfile(gc::HostProfile profile);
    gc::HostProfile profile() const { return profile_; }

    // The window's grid changed (or the session starts): a UTF-8 host that
    // asked for the window size is told the new one at once.
    void windowSizeChanged(int columns, int rows);

    // The stages, each for its own user: the receiver thread fills the
    // receive path, the keyboard and the transfer engine hand bytes to the
    // sender, the printer service drains the printer ring.
    ReceivePath& receivePath() { return receive_; }
    Sender& sender() { return sender_; }
    const Sender& sender() const { return sender_; }
    PrinterRing& printerRing() { return printer_; }
    const Demultiplexer& demultiplexer() const { return demux_; }
    const TelnetLayer& telnet() const { return telnet_; }
    const gc::ScreenInput& screenLanguages() const { return input_; }

    // The host's Caps Lock light (Kov-Term keyboard indicators).
    bool capsLockShown() const { return capsLockShown_; }

private:
    // ScreenChannel: the Telnet filter in Telnet mode, then the language.
    std::size_t screenBytes(std::span<const std::uint8_t> bytes) override;
    // `text` bytes lead up to the next IAC.
    std::size_t throughTelnet(std::span<const std::uint8_t> bytes, std::size_t text);

    // EmulatorOutput
    void reply(std::span<const std::uint8_t> bytes) override;
    std::size_t print(std::span<const std::uint8_t> bytes) override { return printer_.store(bytes); }
    void selectDownstreamChannel(int channel) override;
    void showCapsLock(bool on) override { capsLockShown_ = on; }
    void selectColumns(int columns) override;
    void hostTitle(std::string_view title) override { events_.hostTitleChanged(title); }

    // The printer's turn; true when it made room.
    bool servicePrinter();

    gc::ScreenModel& model_;
    LinkEvents& events_;
    gc::Display* display_;
    ReceivePath receive_;
    PrinterRing printer_{receive_.gate};
    Sender sender_{receive_, events_};
    TelnetLayer telnet_{sender_};
    gc::ScreenInput input_;
    Demultiplexer demux_;
    gc::HostProfile profile_ = gc::HostProfile::Kov32;
    bool capsLockShown_ = false;
    bool rerouted_ = false;  // the screen language switched the channel
};

}  // namespace kov
