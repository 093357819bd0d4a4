/*
 * Tick-side link steps that change its state. Mode changes are reported to the events. Keys move
 * from the keyboard ring into the upstream ring, and each one resets the typing-activity counter.
 * A single outgoing packet is copied for the sender. The printer ring closes the receive gate near
 * full and reopens it once drained. Replies to host announcements collect in a fixed array whose
 * count pendingReplies() reports.
 */
#include "kovgc/session/link.h"

#include <algorithm>

#include "kovgc/session/link_status.h"

namespace kov {

// Reserving the longest packet up front lets queuePacket assign any accepted packet without
// growing the buffer.
Link::Link(LinkEvents& events) : events_(events) { packet_.reserve(link::kOutgoingPacketLimit); }

void Link::setMode(SessionMode mode) {
    mode_ = mode;
    events_.modeChanged(mode);
}

void Link::switchToKovTerm() {
    // The mode is set before announcing, so the events see KovTerm before any reply is queued.
    setMode(SessionMode::KovTerm);
    announce();
}

void Link::countDownTypingActivity() {
    // The counter stops at zero; 400 ticks of 25 ms after the last key, it gets there.
    if (state_.typingActivity > 0) --state_.typingActivity;
}

bool Link::queueUpstream(std::uint8_t byte) {
    // The counter is reset even when the ring refuses the byte.
    state_.typingActivity = link::kTypingActivityTicks;
    return rings_.upstream.push(byte);
}

std::size_t Link::moveKeyboardOutput() {
    std::size_t refused = 0;
    while (auto byte = rings_.keyboard.pop()) {
        // The sender runs after each accepted byte. A refused byte is only counted, and the loop
        // still empties the whole keyboard ring.
        if (queueUpstream(*byte)) runSender();
        else ++refused;
    }
    return refused;
}

Status Link::queuePacket(std::span<const std::uint8_t> packet, bool selfAcknowledge) {
    if (packetActive_) return link::kChannelBusy;
    // A packet of 4058 bytes is taken; one of 4059 is refused.
    if (packet.size() > link::kOutgoingPacketLimit) return link::kPacketTooLong;
    // The bytes are copied, so the caller's buffer need not outlive the call. packetActive_ keeps
    // the channel busy until it is cleared.
    packet_.assign(packet.begin(), packet.end());
    packetTaken_ = 0;
    packetActive_ = true;
    selfAcknowledge_ = selfAcknowledge;
    return kSuccess;
}

void Link::storePrinterByte(std::uint8_t byte) {
    // Bytes that do not fit are lost but counted.
    if (!rings_.printer.push(byte)) ++rings_.printerOverflow;
    // With an 8196-byte ring, the gate closes once 7196 or more bytes are held. The isPaused check
    // keeps it from pausing twice.
    if (rings_.printer.freeSpace() <= link::kPauseFreeBytes && !gate_.isPaused(GateReason::PrinterRing))
        gate_.pause(GateReason::PrinterRing);
}

void Link::printBytes(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) {
        storePrinterByte(byte);
        if (gate_.isPaused(GateReason::PrinterRing)) events_.servicePrinter();
    }
}

void Link::resumePrinterIfDrained() {
    // Between 3062 and 7196 held bytes, the gate stays as it was.
    if (gate_.isPaused(GateReason::PrinterRing) && rings_.printer.size() <= link::kResumeHeldBytes)
        gate_.resume(GateReason::PrinterRing);
}

// Announcement: answer the host's call for the link, with the identification
// once the host has asked for it, else with 0xEB; either way the next key
// names its channel again.
void Link::announce() {
    if (state_.identificationRequested) {
        // A requested identification restarts from its first byte, even if part of it had already
        // gone out.
        state_.identificationSending = true;
        state_.identificationPosition = 0;
        return;
    }
    pushReply(link::kAnnounceReply);
    state_.upstream = link::Channel::None;
}

void Link::pushReply(std::uint8_t byte) {
    // A reply beyond the array's kMaxAnnouncements slots is dropped without notice.
    if (pendingCount_ < pendingReplies_.size()) pendingReplies_[pendingCount_++] = byte;
}

}  // namespace kov
