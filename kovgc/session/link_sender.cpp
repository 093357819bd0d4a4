// The sender: turns what is waiting to go up (replies, identification, keys,
// a packet) into one burst for the socket, announcing channels as it goes.
#include "kovgc/session/link.h"

namespace kov {

void Link::runSender() {
    // Reception is favoured: a burst goes on only while nothing waits in the
    // receive ring, and stays short while the user types.
    std::size_t limit = state_.typingActivity > 0 ? link::kTypingBurst : link::kIdleBurst;
    std::array<std::uint8_t, link::kIdleBurst> burst;
    std::size_t produced = 0;
    bool exhausted = false;
    while (produced < limit && (produced == 0 || rings_.receive.empty())) {
        auto byte = produceByte();
        if (!byte) {
            exhausted = true;
            break;
        }
        burst[produced++] = *byte;
    }
    if (produced > 0) events_.sendRaw(std::span<const std::uint8_t>(burst.data(), produced));
    // A packet that ends exactly at a burst's end is acknowledged by the next
    // run that finds nothing to send.
    if (exhausted && selfAcknowledge_ && !packetActive_) {
        selfAcknowledge_ = false;
        events_.packetSelfAcknowledged();
    }
}

std::uint8_t Link::counted(std::uint8_t byte) {
    ++state_.selectorCounter;
    return byte;
}

std::uint8_t Link::selectUpstream(link::Channel channel, std::uint8_t selector) {
    state_.upstream = channel;
    state_.selectorCounter = 0;
    return counted(selector);
}

// One byte, by the first rule that applies.
std::optional<std::uint8_t> Link::produceByte() {
    if (state_.hostXoff) return std::nullopt;

    if (pendingCount_ > 0) return counted(pendingReplies_[--pendingCount_]);

    // The channel is named again every 80 bytes.
    if (state_.selectorCounter > link::kSelectorInterval) {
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

std::optional<std::uint8_t> Link::produceKeyByte() {
    if (rings_.upstream.empty()) return std::nullopt;
    if (mode_ == SessionMode::KovTerm && state_.upstream != link::Channel::Screen)
        return selectUpstream(link::Channel::Screen, link::kUpstreamKeys);
    return counted(link::wireFormOf(*rings_.upstream.pop()));
}

std::optional<std::uint8_t> Link::producePacketByte() {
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

}  // namespace kov
