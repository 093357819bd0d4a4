// The sender: turns what waits to go up to the host (replies, the
// identification, keys, a packet) into bursts for the socket, naming the
// channel before its bytes and again every 80 bytes. It owns the keyboard
// and upstream rings, the session mode and the upstream half of the link
// state. A burst the socket does not take whole keeps its rest and sends it
// first next time; meanwhile keys wait in the rings. GUI thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/status.h"
#include "kovgc/session/link_bytes.h"
#include "kovgc/session/link_events.h"
#include "kovgc/session/receive_path.h"
#include "kovgc/session/upstream_queue.h"

namespace kov {

// Upstream link state that lives for the program run.
struct SenderState {
    link::Channel upstream = link::Channel::None;
    bool hostXoff = false;
    unsigned selectorCounter = 0;     // bytes produced since the last selector
    bool identificationRequested = false;
    bool identificationSending = false;
    std::size_t identificationPosition = 0;
    int typingActivity = 0;           // ticks left
};

class Sender final : public UpstreamQueue {
public:
    // `receive` is read only: a burst goes on while nothing waits there.
    Sender(const ReceivePath& receive, LinkEvents& events);
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

    SessionMode mode() const { return mode_; }
    // Sets the mode and, through the events, the keyboard's.
    void setMode(SessionMode mode);
    // A UTF-8 host's link carries keys as they are: no disguised bytes, no
    // channel selectors.
    void setLinkBytes(bool on) { linkBytes_ = on; }
    // The host announced Kov-Term mode (0xE7).
    void switchToKovTerm();
    // The host asked for the identification (0xF5).
    void identify();
    // The host's XOFF and XON: nothing is produced while the host holds the
    // sender (the caller runs the sender after XON).
    void holdForHost(bool stop) { state_.hostXoff = stop; }

    // The keyboard ring's ends: key sequences and scan codes go in whole or
    // not at all; the tick moves them to the upstream ring.
    bool queueKey(std::span<const std::uint8_t> bytes);
    bool takeKeyByte(std::uint8_t& byte) {
        auto next = keyboard_.pop();
        if (next) byte = *next;
        return next.has_value();
    }
    std::size_t upstreamRoom() const { return upstream_.freeSpace(); }
    bool keysWaiting() const { return !keyboard_.empty(); }

    // Appends to the upstream ring; the user counts as typing for 10 s.
    bool queueUpstream(std::uint8_t byte) override;
    void countDownTypingActivity();
    // The start of a transfer's progress display ends the typing burst limit.
    void clearTypingActivity() { state_.typingActivity = 0; }

    // Hands the sender a packet (without its CR); the caller then runs the
    // sender. Refused while another is still going out or a data packet's
    // acknowledgement is still to come (a new packet would take its mark, and
    // data packets have no deadline: the upload would stand still for good),
    // or when longer than a packet can be.
    Status queuePacket(std::span<const std::uint8_t> packet, bool selfAcknowledge);
    bool packetSending() const { return packetActive_; }
    bool readyForPacket() const { return !packetActive_ && !selfAcknowledge_; }
    // A data packet has gone out whole, and the run that acknowledges it
    // (one that finds nothing more to send) has not come yet: its end fell
    // on the end of a burst.
    bool selfAcknowledgePending() const { return selfAcknowledge_ && !packetActive_; }

    // One burst: what the socket did not take of the last one, else newly
    // produced bytes.
    void run();

    const SenderState& state() const { return state_; }
    std::size_t pendingReplies() const { return pendingCount_; }
    // Produced bytes that the socket has not taken yet.
    std::size_t unsentBytes() const { return unsentEnd_ - unsentAt_; }

private:
    bool sendUnsent();
    std::optional<std::uint8_t> produceByte();
    std::optional<std::uint8_t> produceKeyByte();
    std::optional<std::uint8_t> producePacketByte();
    std::uint8_t selectUpstream(link::Channel channel, std::uint8_t selector);
    std::uint8_t counted(std::uint8_t byte);
    void announce();
    void pushReply(std::uint8_t byte);

    const ReceivePath& receive_;
    LinkEvents& events_;
    SessionMode mode_ = SessionMode::KovTerm;
    bool linkBytes_ = true;
    SenderState state_;
    KeyRing keyboard_;
    KeyRing upstream_;

    // Bounded by the announcements that push onto it.
    std::array<std::uint8_t, link::kMaxAnnouncements> pendingReplies_{};
    std::size_t pendingCount_ = 0;

    // The last burst's bytes the socket did not take.
    std::array<std::uint8_t, link::kIdleBurst> unsent_{};
    std::size_t unsentAt_ = 0;
    std::size_t unsentEnd_ = 0;

    std::vector<std::uint8_t> packet_;
    std::size_t packetTaken_ = 0;
    bool packetActive_ = false;
    bool selfAcknowledge_ = false;
};

}  // namespace kov
