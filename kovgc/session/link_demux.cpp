// The demultiplexer: takes host bytes from the receive ring and spreads them
// over the channels, acting on the link bytes on the way.
#include <string_view>

#include "kovgc/session/link.h"

namespace kov {

namespace {

std::optional<link::Channel> selectedChannel(std::uint8_t byte) {
    for (const link::SelectorRow& row : link::kDownstreamSelectors)
        if (row.selector == byte) return row.channel;
    return std::nullopt;
}

}  // namespace

void Link::demultiplex() {
    // The screen ring is never filled to the brim, so one tick's worth of
    // host output cannot flood the interpreter.
    while (!rings_.receive.empty() &&
           rings_.screen.size() < link::kScreenRingSize - link::kScreenRingReserve) {
        std::uint8_t byte = *rings_.receive.pop();
        events_.logByte(byte);
        if (gate_.isPaused(GateReason::ReceiveRing) && rings_.receive.size() <= link::kResumeHeldBytes)
            gate_.resume(GateReason::ReceiveRing);
        take(byte);
        if (gate_.isPaused(GateReason::PrinterRing)) events_.servicePrinter();
    }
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
