// The Kov-Term link as the tick drives it: the rings, the receive gate, the
// demultiplexer that spreads host bytes over the channels, and the sender
// that interleaves selectors, replies, identification, keys and packets on
// the way up. Both session modes run all of it. GUI thread, except the
// rings' receive sides and the gate, which the receiver thread shares.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/status.h"
#include "kovgc/session/line_collector.h"
#include "kovgc/session/link_bytes.h"
#include "kovgc/session/link_events.h"
#include "kovgc/session/link_rings.h"
#include "kovgc/session/receive_gate.h"
#include "kovgc/session/telnet.h"
#include "kovgc/session/upstream_queue.h"

namespace kov {

// Link state that lives for the program run; connections do not reset it.
struct LinkState {
    link::Channel downstream = link::Channel::Screen;
    link::Channel upstream = link::Channel::None;
    bool hostXoff = false;
    bool quote = false;               // the demultiplexer's: next byte is data
    unsigned selectorCounter = 0;     // bytes produced since the last selector
    bool identificationRequested = false;
    bool identificationSending = false;
    std::size_t identificationPosition = 0;
    int typingActivity = 0;           // ticks left
    unsigned announcements = 0;       // 0xE7 bytes acted on
    std::optional<std::uint8_t> encodingKey;  // first byte ever seen on channel 6
};

class Link final : public UpstreamQueue {
public:
    explicit Link(LinkEvents& events);

    LinkRings& rings() { return rings_; }
    ReceiveGate& gate() { return gate_; }
    TelnetLayer& telnet() { return telnet_; }
    const LinkState& state() const { return state_; }

    SessionMode mode() const { return mode_; }
    // Sets the mode and, through the events, the keyboard's.
    void setMode(SessionMode mode);
    // Host announced Kov-Term mode (0xE7).
    void switchToKovTerm();

    // The host's screen language switched the downstream channel (printer
    // controller on and off); bytes not yet demultiplexed follow it.
    void selectDownstream(link::Channel channel) { state_.downstream = channel; }

    // Tick steps.
    void countDownTypingActivity();
    // Moves the keyboard ring into the upstream ring, running the sender after
    // each byte. Returns how many bytes did not fit (one beep each).
    std::size_t moveKeyboardOutput();
    void runSender();
    void demultiplex();

    // Appends to the upstream ring; the user counts as typing for 10 s.
    bool queueUpstream(std::uint8_t byte) override;
    // The start of a transfer's progress display ends the typing burst limit.
    void clearTypingActivity() { state_.typingActivity = 0; }

    // Hands the sender a packet (without its CR); the caller then runs the
    // sender. Refused while another is still going out, or when longer than
    // a packet can be.
    Status queuePacket(std::span<const std::uint8_t> packet, bool selfAcknowledge);
    bool packetSending() const { return packetActive_; }

    // Printer ring writer (channel 3, printer-controller mode): closes the
    // gate when the ring is nearly full.
    void storePrinterByte(std::uint8_t byte);
    // Printer-controller output: stored byte by byte, and while the printer
    // ring holds the gate the printer drains after each byte, as it does for
    // channel 3; the screen and receive rings can hold more than it does.
    void printBytes(std::span<const std::uint8_t> bytes);
    // Printer service, after draining: reopens the gate once the ring holds
    // 3062 bytes or fewer.
    void resumePrinterIfDrained();

    std::size_t pendingReplies() const { return pendingCount_; }

private:
    std::optional<std::uint8_t> produceByte();
    std::optional<std::uint8_t> produceKeyByte();
    std::optional<std::uint8_t> producePacketByte();
    std::uint8_t selectUpstream(link::Channel channel, std::uint8_t selector);
    std::uint8_t counted(std::uint8_t byte);

    // A block taken from the receive ring, through the channels.
    void spread(std::span<const std::uint8_t> bytes);
    // How many leading bytes go to the screen as they stand.
    std::size_t plainScreenRun(std::span<const std::uint8_t> bytes) const;
    void take(std::uint8_t byte);
    void deliver(std::uint8_t byte);
    void announce();
    void pushReply(std::uint8_t byte);

    LinkEvents& events_;
    LinkRings rings_;
    ReceiveGate gate_;
    TelnetLayer telnet_{*this};
    SessionMode mode_ = SessionMode::KovTerm;
    LinkState state_;

    // Bounded by the announcements that push onto it.
    std::array<std::uint8_t, link::kMaxAnnouncements> pendingReplies_{};
    std::size_t pendingCount_ = 0;

    LineCollector packetLine_ = makePacketLineCollector();
    LineCollector commandLine_ = makeCommandLineCollector();

    std::vector<std::uint8_t> packet_;
    std::size_t packetTaken_ = 0;
    bool packetActive_ = false;
    bool selfAcknowledge_ = false;
};

}  // namespace kov
