#include "kovgc/session/link_demux.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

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

// The receive ring is looked at in blocks of up to this many bytes.
constexpr std::size_t kDemuxBlock = 4096;

}  // namespace

Demultiplexer::Demultiplexer(ReceivePath& receive, PrinterRing& printer, Sender& sender, ScreenChannel& screen,
                             LinkEvents& events)
    : receive_(receive), printer_(printer), sender_(sender), screen_(screen), events_(events) {}

std::size_t Demultiplexer::run() {
    std::array<std::uint8_t, kDemuxBlock> block;
    std::size_t taken = 0;
    // What the receiver stores meanwhile waits for the next run, so that
    // the tick can look at its clock.
    std::size_t held = receive_.ring.size();
    for (;;) {
        std::size_t limit = std::min(block.size(), held);
        // A block reaches no further than the byte that leaves 3062 bytes in
        // the receive ring, after which the gate reopens.
        if (receive_.gate.isPaused(GateReason::ReceiveRing)) {
            const std::size_t inRing = receive_.ring.size();
            if (inRing > link::kResumeHeldBytes) limit = std::min(limit, inRing - link::kResumeHeldBytes);
        }
        const std::size_t count = receive_.ring.peekSome(std::span(block).first(limit));
        const std::size_t used = spread(std::span(block).first(count));
        receive_.ring.drop(used);
        taken += used;
        held -= used;
        // The host's XON lets the sender go on, once what came with it is
        // out of the receive ring (a burst goes on only while it is empty).
        if (std::exchange(runSender_, false)) sender_.run();
        // Even when nothing came: the receiver may have closed the gate after
        // this tick had emptied the ring, and then only this reopens it.
        reopenGateWhenDrained();
        if (count == 0 || used < count || held == 0) return taken;
    }
}

void Demultiplexer::reopenGateWhenDrained() {
    if (receive_.gate.isPaused(GateReason::ReceiveRing) && receive_.ring.size() <= link::kResumeHeldBytes)
        receive_.gate.resume(GateReason::ReceiveRing);
}

std::size_t Demultiplexer::spread(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::span<const std::uint8_t> rest = bytes.subspan(at);
        if (const std::size_t run = plainScreenRun(rest); run > 0) {
            // Screen text as it stands, offered in one piece.
            const std::size_t took = std::min(screen_.screenBytes(rest.first(run)), run);
            events_.logBytes(rest.first(took));
            if (took > 0) events_.hostOutputSeen(took);
            at += took;
            if (took < run) return at;
            continue;
        }
        if (!take(rest.front())) return at;
        events_.logByte(rest.front());
        ++at;
    }
    return at;
}

std::size_t Demultiplexer::plainScreenRun(std::span<const std::uint8_t> bytes) const {
    if (state_.quote || state_.downstream != link::Channel::Screen) return 0;
    if (!linkBytes_) return bytes.size();
    const auto linkByte = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return kLinkBytes[byte]; });
    return static_cast<std::size_t>(linkByte - bytes.begin());
}

bool Demultiplexer::take(std::uint8_t byte) {
    if (!linkBytes_) return deliver(byte);
    // Flow control acts even on a quoted byte.
    if (byte == link::kXoff || byte == link::kXon) {
        sender_.holdForHost(byte == link::kXoff);
        runSender_ = byte == link::kXon;
        return true;
    }
    if (state_.quote) {
        if (!deliver(byte)) return false;
        state_.quote = false;
        return true;
    }
    if (auto channel = selectedChannel(byte)) {
        state_.downstream = *channel;
        return true;
    }
    switch (byte) {
    case link::kIdentify:
        sender_.identify();
        return true;
    case link::kAnnounceKovTerm:
        if (state_.announcements < link::kMaxAnnouncements) {
            ++state_.announcements;
            sender_.switchToKovTerm();
        }
        return true;
    case link::kQuote:
        state_.quote = true;
        return true;
    default:
        return deliver(link::dataFormOf(byte));
    }
}

bool Demultiplexer::deliver(std::uint8_t byte) {
    switch (state_.downstream) {
    case link::Channel::Screen:
        if (screen_.screenBytes(std::span<const std::uint8_t>(&byte, 1)) == 0) return false;
        events_.hostOutputSeen(1);
        return true;
    case link::Channel::Packets:
        if (auto line = packetLine_.feed(byte)) events_.packetLineArrived(*line);
        return true;
    case link::Channel::Printer:
        if (!printer_.store(byte)) return false;
        events_.hostOutputSeen(1);
        return true;
    case link::Channel::Commands:
        if (auto line = commandLine_.feed(byte))
            events_.commandLineArrived(std::string_view(reinterpret_cast<const char*>(line->data()), line->size()));
        return true;
    case link::Channel::Encoding:
        // The first byte ever on this channel is the key; with the key "V"
        // every later byte is an encoding level + 32.
        if (!state_.encodingKey) state_.encodingKey = byte;
        else if (*state_.encodingKey == 'V') events_.encodingLevelChanged(byte - 32);
        return true;
    case link::Channel::None:
        return true;
    }
    return true;
}

}  // namespace kov
