// The demultiplexer: takes host bytes from the receive ring and spreads them
// over the channels, acting on the link bytes on the way.
#include <algorithm>
#include <array>
#include <string_view>

#include "kovgc/session/link.h"

namespace kov {

namespace {

std::optional<link::Channel> selectedChannel(std::uint8_t byte) {
    for (const link::SelectorRow& row : link::kDownstreamSelectors)
        if (row.selector == byte) return row.channel;
    return std::nullopt;
}

// Host bytes the demultiplexer acts on, or changes, rather than passing
// them on as they stand.
constexpr std::array<bool, 256> linkByteTable() {
    std::array<bool, 256> table{};
    for (std::uint8_t byte : {link::kXoff, link::kXon, link::kIdentify, link::kAnnounceKovTerm, link::kQuote})
        table[byte] = true;
    for (const link::SelectorRow& row : link::kDownstreamSelectors) table[row.selector] = true;
    for (const link::DisguiseRow& row : link::kDisguisedData) table[row.wire] = true;
    return table;
}

constexpr std::array<bool, 256> kLinkBytes = linkByteTable();

// The receive ring is taken in blocks of up to this many bytes.
constexpr std::size_t kDemuxBlock = 512;

}  // namespace

void Link::demultiplex() {
    std::array<std::uint8_t, kDemuxBlock> block;
    for (;;) {
        // The screen ring is never filled to the brim, so one tick's worth of
        // host output cannot flood the interpreter. A block is no larger than
        // the screen ring's room, so it stops where byte by byte would.
        const std::size_t screenHeld = rings_.screen.size();
        if (screenHeld >= link::kScreenRingSize - link::kScreenRingReserve) return;
        std::size_t limit = std::min(block.size(), link::kScreenRingSize - link::kScreenRingReserve - screenHeld);
        // Nor does it reach past the byte that leaves 3062 bytes in the
        // receive ring, after which the gate reopens.
        if (gate_.isPaused(GateReason::ReceiveRing)) {
            const std::size_t held = rings_.receive.size();
            if (held > link::kResumeHeldBytes) limit = std::min(limit, held - link::kResumeHeldBytes);
        }
        const std::size_t count = rings_.receive.popSome(std::span(block).first(limit));
        spread(std::span(block).first(count));
        // Even when nothing came: the receiver may have closed the gate after
        // this tick had emptied the ring, and then only this reopens it.
        if (gate_.isPaused(GateReason::ReceiveRing) && rings_.receive.size() <= link::kResumeHeldBytes)
            gate_.resume(GateReason::ReceiveRing);
        if (count == 0) return;
    }
}

void Link::spread(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        if (const std::size_t run = plainScreenRun(bytes); run > 0) {
            // Screen text as it stands, moved in one piece.
            events_.logBytes(bytes.first(run));
            rings_.screen.pushSome(bytes.first(run));
            for (std::size_t i = 0; i < run; ++i) events_.hostOutputSeen();
            bytes = bytes.subspan(run);
            continue;
        }
        events_.logByte(bytes.front());
        take(bytes.front());
        if (gate_.isPaused(GateReason::PrinterRing)) events_.servicePrinter();
        bytes = bytes.subspan(1);
    }
}

std::size_t Link::plainScreenRun(std::span<const std::uint8_t> bytes) const {
    // While the printer ring holds the gate, every byte gives the printer a
    // turn; those go one by one.
    if (state_.quote || state_.downstream != link::Channel::Screen || gate_.isPaused(GateReason::PrinterRing))
        return 0;
    const auto linkByte = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return kLinkBytes[byte]; });
    return static_cast<std::size_t>(linkByte - bytes.begin());
}

void Link::take(std::uint8_t byte) {
    // Flow control acts even on a quoted byte.
    if (byte == link::kXoff) {
        state_.hostXoff = true;
        return;
    }
    if (byte == link::kXon) {
        state_.hostXoff = false;
        runSender();
        return;
    }
    if (state_.quote) {
        state_.quote = false;
        deliver(byte);
        return;
    }
    if (auto channel = selectedChannel(byte)) {
        state_.downstream = *channel;
        return;
    }
    switch (byte) {
    case link::kIdentify:
        state_.identificationRequested = true;
        announce();
        return;
    case link::kAnnounceKovTerm:
        if (state_.announcements < link::kMaxAnnouncements) {
            ++state_.announcements;
            switchToKovTerm();
        }
        return;
    case link::kQuote:
        state_.quote = true;
        return;
    default:
        deliver(link::dataFormOf(byte));
        return;
    }
}

void Link::deliver(std::uint8_t byte) {
    switch (state_.downstream) {
    case link::Channel::Screen:
        if (!rings_.screen.push(byte)) ++rings_.screenOverflow;
        events_.hostOutputSeen();
        break;
    case link::Channel::Packets:
        if (auto line = packetLine_.feed(byte)) events_.packetLineArrived(*line);
        break;
    case link::Channel::Printer:
        storePrinterByte(byte);
        events_.hostOutputSeen();
        break;
    case link::Channel::Commands:
        if (auto line = commandLine_.feed(byte))
            events_.commandLineArrived(std::string_view(reinterpret_cast<const char*>(line->data()), line->size()));
        break;
    case link::Channel::Encoding:
        // The first byte ever on this channel is the key; with the key "V"
        // every later byte is an encoding level + 32.
        if (!state_.encodingKey) state_.encodingKey = byte;
        else if (*state_.encodingKey == 'V') events_.encodingLevelChanged(byte - 32);
        break;
    case link::Channel::None:
        break;
    }
}

}  // namespace kov
