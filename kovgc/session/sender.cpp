#include "kovgc/session/sender.h"

#include <algorithm>

#include "kovgc/session/link_status.h"

namespace kov {

Sender::Sender(const ReceivePath& receive, LinkEvents& events) : receive_(receive), events_(events) {
    packet_.reserve(link::kOutgoingPacketLimit);
}

void Sender::setMode(SessionMode mode) {
    mode_ = mode;
    events_.modeChanged(mode);
}

void Sender::switchToKovTerm() {
    setMode(SessionMode::KovTerm);
    announce();
}

void Sender::identify() {
    state_.identificationRequested = true;
    announce();
}

bool Sender::queueKey(std::span<const std::uint8_t> bytes) {
    if (keyboard_.freeSpace() < bytes.size()) return false;
    keyboard_.pushSome(bytes);
    return true;
}

bool Sender::queueUpstream(std::uint8_t byte) {
    state_.typingActivity = link::kTypingActivityTicks;
    return upstream_.push(byte);
}

void Sender::countDownTypingActivity() {
    if (state_.typingActivity > 0) --state_.typingActivity;
}

Status Sender::queuePacket(std::span<const std::uint8_t> packet, bool selfAcknowledge) {
    if (!readyForPacket()) return link::kChannelBusy;
    if (packet.size() > link::kOutgoingPacketLimit) return link::kPacketTooLong;
    packet_.assign(packet.begin(), packet.end());
    packetTaken_ = 0;
    packetActive_ = true;
    selfAcknowledge_ = selfAcknowledge;
    return kSuccess;
}

void Sender::run() {
    if (!sendUnsent()) return;
    // Reception is favoured: a burst goes on only while nothing waits in the
    // receive ring, and stays short while the user types.
    const std::size_t limit = state_.typingActivity > 0 ? link::kTypingBurst : link::kIdleBurst;
    std::size_t produced = 0;
    bool exhausted = false;
    while (produced < limit && (produced == 0 || receive_.ring.empty())) {
        auto byte = produceByte();
        if (!byte) {
            exhausted = true;
            break;
        }
        unsent_[produced++] = *byte;
    }
    unsentAt_ = 0;
    unsentEnd_ = produced;
    sendUnsent();
    // A packet that ends exactly at a burst's end is acknowledged by the next
    // run that finds nothing to send.
    if (exhausted && selfAcknowledge_ && !packetActive_ && unsentBytes() == 0) {
        selfAcknowledge_ = false;
        events_.packetSelfAcknowledged();
    }
}

// True when nothing of an earlier burst is left over.
bool Sender::sendUnsent() {
    if (unsentAt_ == unsentEnd_) return true;
    const std::span<const std::uint8_t> rest(unsent_.data() + unsentAt_, unsentEnd_ - unsentAt_);
    unsentAt_ += std::min(events_.sendRaw(rest), rest.size());
    return unsentAt_ == unsentEnd_;
}

std::uint8_t Sender::counted(std::uint8_t byte) {
    ++state_.selectorCounter;
    return byte;
}

std::uint8_t Sender::selectUpstream(link::Channel channel, std::uint8_t selector) {
    state_.upstream = channel;
    state_.selectorCounter = 0;
    return counted(selector);
}

// One byte, by the first rule that applies.
std::optional<std::uint8_t> Sender::produceByte() {
    if (state_.hostXoff) return std::nullopt;

    if (pendingCount_ > 0) return counted(pendingReplies_[--pendingCount_]);

    // The channel is named again every 80 bytes.
    if (linkBytes_ && state_.selectorCounter > link::kSelectorInterval) {
        state_.selectorCounter = 0;
        switch (state_.upstream) {
        case link::Channel::Screen: return counted(link::kUpstreamKeys);
        case link::Channel::Packets: return counted(link::kUpstreamPackets);
        case link::Channel::Encoding: return counted(link::kUpstreamIdentification);
        default: break;
        }
    }

    if (state_.identificationSending) {
        if (state_.upstream != link::Channel::Encoding)
            return selectUpstream(link::Channel::Encoding, link::kUpstreamIdentification);
        std::uint8_t next = static_cast<std::uint8_t>(link::kIdentification[state_.identificationPosition++]);
        if (state_.identificationPosition == link::kIdentification.size()) state_.identificationSending = false;
        return counted(next);
    }

    if (auto key = produceKeyByte()) return key;
    return producePacketByte();
}

std::optional<std::uint8_t> Sender::produceKeyByte() {
    if (upstream_.empty()) return std::nullopt;
    if (mode_ == SessionMode::KovTerm && state_.upstream != link::Channel::Screen)
        return selectUpstream(link::Channel::Screen, link::kUpstreamKeys);
    const std::uint8_t byte = *upstream_.pop();
    return counted(linkBytes_ ? link::wireFormOf(byte) : byte);
}

std::optional<std::uint8_t> Sender::producePacketByte() {
    if (!packetActive_) return std::nullopt;
    if (state_.upstream != link::Channel::Packets)
        return selectUpstream(link::Channel::Packets, link::kUpstreamPackets);
    if (packetTaken_ == packet_.size()) {
        packetActive_ = false;
        return counted(link::kPacketEnd);
    }
    std::uint8_t byte = packet_[packetTaken_++];
    if (byte == 'e') byte = link::kPacketLetterE;
    else if (byte == 'g') byte = link::kPacketLetterG;
    return counted(byte);
}

// Announcement: answer the host's call for the link, with the identification
// once the host has asked for it, else with 0xEB; either way the next key
// names its channel again.
void Sender::announce() {
    if (state_.identificationRequested) {
        state_.identificationSending = true;
        state_.identificationPosition = 0;
        return;
    }
    pushReply(link::kAnnounceReply);
    state_.upstream = link::Channel::None;
}

void Sender::pushReply(std::uint8_t byte) {
    if (pendingCount_ < pendingReplies_.size()) pendingReplies_[pendingCount_++] = byte;
}

}  // namespace kov
