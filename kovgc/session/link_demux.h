// The link demultiplexer: takes host bytes from the receive ring and hands
// each to its channel, acting on the link bytes on the way. Screen bytes go
// straight to the screen stage (Telnet filter and interpreter), which may
// stop early; the demultiplexer then stops too and leaves the rest in the
// receive ring, so a byte that changes routing (a language switch, the
// printer on or off, a packet start) acts before any later byte is routed.
// GUI thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "kovgc/session/line_collector.h"
#include "kovgc/session/link_bytes.h"
#include "kovgc/session/link_events.h"
#include "kovgc/session/printer_ring.h"
#include "kovgc/session/receive_path.h"
#include "kovgc/session/sender.h"

namespace kov {

// Where channel 1 goes: the screen stage.
class ScreenChannel {
public:
    virtual ~ScreenChannel() = default;
    // Screen bytes in order; returns how many it took. Fewer than given means
    // it stopped (a scroll ended the batch, the printer ring is full, or a
    // byte switched the routing); the rest is offered again later.
    virtual std::size_t screenBytes(std::span<const std::uint8_t> bytes) = 0;
};

// Downstream link state that lives for the program run.
struct DemuxState {
    link::Channel downstream = link::Channel::Screen;
    bool quote = false;               // next byte is data
    unsigned announcements = 0;       // 0xE7 bytes acted on
    std::optional<std::uint8_t> encodingKey;  // first byte ever seen on channel 6
};

class Demultiplexer {
public:
    Demultiplexer(ReceivePath& receive, PrinterRing& printer, Sender& sender, ScreenChannel& screen,
                  LinkEvents& events);
    Demultiplexer(const Demultiplexer&) = delete;
    Demultiplexer& operator=(const Demultiplexer&) = delete;

    // Takes the bytes the receive ring holds until a channel stops taking
    // them; reopens the receive gate once the ring holds 3062 bytes or fewer.
    // Returns how many bytes it took.
    std::size_t run();

    // The host's screen language switched the downstream channel (printer
    // controller on and off): it applies from the next byte.
    void selectDownstream(link::Channel channel) { state_.downstream = channel; }

    // A UTF-8 host's stream carries no link bytes: every byte goes to the
    // downstream channel as it stands.
    void setLinkBytes(bool on) { linkBytes_ = on; }
    bool linkBytes() const { return linkBytes_; }

    const DemuxState& state() const { return state_; }

private:
    // A block peeked from the receive ring; returns how many bytes it used.
    std::size_t spread(std::span<const std::uint8_t> bytes);
    // How many leading bytes go to the screen as they stand.
    std::size_t plainScreenRun(std::span<const std::uint8_t> bytes) const;
    // False, with nothing changed, when the byte's channel cannot take it now.
    bool take(std::uint8_t byte);
    bool deliver(std::uint8_t byte);
    void reopenGateWhenDrained();

    ReceivePath& receive_;
    PrinterRing& printer_;
    Sender& sender_;
    ScreenChannel& screen_;
    LinkEvents& events_;
    DemuxState state_;

    bool runSender_ = false;  // an XON came in this block
    bool linkBytes_ = true;
    LineCollector packetLine_ = makePacketLineCollector();
    LineCollector commandLine_ = makeCommandLineCollector();
};

}  // namespace kov
