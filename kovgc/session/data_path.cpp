#include "kovgc/session/data_path.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

namespace kov {


DataPath::DataPath(gc::ScreenModel& model, LinkEvents& events, gc::Display* display)
    : model_(model), events_(events), display_(display), input_(model, *this),
      demux_(receive_, printer_, sender_, *this, events) {}

bool DataPath::pump(const TickClock& clock, std::chrono::steady_clock::time_point deadline) {
    model_.beginBatch();
    bool floodGoesOn = false;
    for (;;) {
        const bool waiting = !receive_.ring.empty();
        const std::size_t taken = demux_.run();
        // A scroll ends the batch's dirty spans; the next batch starts afresh.
        if (model_.scrolledInBatch()) {
            model_.endBatch();
            model_.beginBatch();
        }
        const bool printed = servicePrinter();
        if (clock.now() >= deadline) {
            floodGoesOn = !receive_.ring.empty() || receive_.receiverDelivering();
            break;
        }
        if (taken > 0 || printed) continue;
        // Nothing moved though bytes waited: a later stage is stuck until
        // the next tick.
        if (waiting) break;
        if (!receive_.ring.empty()) continue;
        // An empty ring while the receiver still has bytes of the host's in
        // hand: a flood goes on, and the tick waits for it within its budget
        // rather than leaving the receiver to fill the ring and stop at the
        // gate until the next tick.
        if (!receive_.receiverDelivering()) break;
        std::this_thread::yield();
    }
    model_.endBatch();
    return floodGoesOn;
}

void DataPath::setProfile(gc::HostProfile profile) {
    profile_ = profile;
    const bool linkBytes = profile == gc::HostProfile::Kov32;
    demux_.setLinkBytes(linkBytes);
    sender_.setLinkBytes(linkBytes);
    telnet_.setProfile(profile);
    input_.vt100().setProfile(profile);
}

void DataPath::windowSizeChanged(int columns, int rows) {
    input_.vt100().keepCursorOnScreen();
    if (telnet_.setWindowSize(columns, rows)) sender_.run();
}

bool DataPath::servicePrinter() {
    if (!printer_.holdsGate() && !printer_.full()) return false;
    const std::size_t held = printer_.size();
    events_.servicePrinter();
    return printer_.size() < held;
}

std::size_t DataPath::screenBytes(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    // Where the next IAC is, looked for once: the interpreter stops at every
    // scroll, and a flood is not searched again at each stop.
    std::size_t iac = 0;
    while (at < bytes.size()) {
        const std::span<const std::uint8_t> rest = bytes.subspan(at);
        std::size_t took = 0;
        if (sender_.mode() == SessionMode::KovTerm) {
            took = input_.feed(rest, gc::ScreenLanguage::KovTerm);
        } else {
            if (iac < at) {
                const void* found = std::memchr(rest.data(), telnet::kIac, rest.size());
                iac = found ? at + static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - rest.data())
                            : bytes.size();
            }
            took = throughTelnet(rest, iac - at);
        }
        at += took;
        // A scroll ends the batch's dirty spans; the next batch starts afresh.
        if (model_.scrolledInBatch()) {
            model_.endBatch();
            model_.beginBatch();
        }
        // The printer ring is full, or the routing changed: the
        // demultiplexer decides where the rest goes, later.
        if (took == 0 || std::exchange(rerouted_, false)) break;
    }
    return at;
}

std::size_t DataPath::throughTelnet(std::span<const std::uint8_t> bytes, std::size_t text) {
    if (telnet_.inCommand() || text == 0) {
        // A byte the interpreter could not take must not reach the layer either.
        if (input_.vt100().printerController() && !input_.vt100().collecting() && printer_.full()) return 0;
        if (const std::optional<std::uint8_t> left = telnet_.filter(bytes.front()))
            input_.feed(std::span<const std::uint8_t>(&*left, 1), gc::ScreenLanguage::Telnet);
        return 1;
    }
    // Outside a command the Telnet layer passes everything up to the next IAC.
    return input_.feed(bytes.first(text), gc::ScreenLanguage::Telnet);
}

void DataPath::reply(std::span<const std::uint8_t> bytes) {
    // A report the upstream ring cannot take is dropped, as a key would be.
    for (std::uint8_t byte : bytes) sender_.queueUpstream(byte);
    sender_.run();
}

void DataPath::selectDownstreamChannel(int channel) {
    demux_.selectDownstream(channel == 3 ? link::Channel::Printer : link::Channel::Screen);
    rerouted_ = true;
}

void DataPath::selectColumns(int columns) {
    if (display_ == nullptr) return;
    if (columns == gc::kWideColumns) display_->switchTo132Columns();
    else display_->switchTo80Columns();
}

}  // namespace kov
