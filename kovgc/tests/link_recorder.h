// Test doubles for the link: events that record what the link hands out, a
// link put together from its stages with a screen channel that records, and
// helpers that push host bytes through the receive stage and drain rings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "kovgc/emulation/keyboard/keys_upstream.h"
#include "kovgc/session/link_demux.h"
#include "kovgc/session/receive_stage.h"
#include "kovgc/session/ring_ports.h"
#include "kovgc/session/telnet.h"

namespace kov::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct RecordingEvents : LinkEvents {
    Bytes sent;                        // every burst, joined
    std::vector<std::size_t> bursts;   // their sizes
    std::vector<SessionMode> modes;
    Bytes logged;
    std::vector<Bytes> packetLines;
    std::vector<std::string> commandLines;
    std::vector<int> encodingLevels;
    int hostOutput = 0;
    int printerServices = 0;
    int selfAcknowledgements = 0;

    // How many bytes of each burst the socket takes from now on.
    std::size_t socketRoom = SIZE_MAX;

    std::size_t sendRaw(std::span<const std::uint8_t> bytes) override {
        const std::size_t taken = std::min(bytes.size(), socketRoom);
        if (taken == 0) return 0;
        sent.insert(sent.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
        bursts.push_back(taken);
        return taken;
    }
    void modeChanged(SessionMode mode) override { modes.push_back(mode); }
    void logByte(std::uint8_t byte) override { logged.push_back(byte); }
    void hostOutputSeen(std::size_t bytes) override { hostOutput += static_cast<int>(bytes); }
    void packetLineArrived(std::span<const std::uint8_t> line) override { packetLines.emplace_back(line.begin(), line.end()); }
    void commandLineArrived(std::string_view line) override { commandLines.emplace_back(line); }
    void encodingLevelChanged(int level) override { encodingLevels.push_back(level); }
    void servicePrinter() override { ++printerServices; }
    void packetSelfAcknowledged() override { ++selfAcknowledgements; }
};

template <typename Ring>
Bytes drain(Ring& ring) {
    Bytes out;
    while (auto byte = ring.pop()) out.push_back(*byte);
    return out;
}

// Host bytes as the receiver thread would store them.
inline void receive(ReceiveStage& stage, const Bytes& wire) {
    for (std::uint8_t byte : wire) stage.take(byte);
}

// The screen channel: takes every byte offered and records it.
struct RecordingScreen : ScreenChannel {
    Bytes bytes;
    std::size_t screenBytes(std::span<const std::uint8_t> offered) override {
        bytes.insert(bytes.end(), offered.begin(), offered.end());
        return offered.size();
    }
};

// The link's stages as the data path puts them together, with the screen
// recorded instead of interpreted.
struct TestLink : gc::KeyboardSession {
    explicit TestLink(LinkEvents& events) : sender(receive, events), demux(receive, printer, sender, screen, events) {}

    ReceivePath receive;
    PrinterRing printer{receive.gate};
    Sender sender;
    RecordingScreen screen;
    Demultiplexer demux;
    TelnetLayer telnet{sender};
    ReceiveStage stage{receive};
    KeyboardRingEnds keyboardRing{sender};
    UpstreamEnd upstreamEnd{sender};
    int beeps = 0;

    void beep() override { ++beeps; }
    void runSender() override { sender.run(); }

    // Host bytes as the receiver stores them, then one demultiplexer run.
    void host(const Bytes& wire) {
        test::receive(stage, wire);
        demux.run();
    }
    // The screen bytes so far, taken.
    Bytes takeScreen() { return std::exchange(screen.bytes, {}); }
    Bytes takePrinter() {
        Bytes out(printer.size());
        out.resize(printer.take(out));
        return out;
    }
    // Keys as the keyboard queues them, moved up as the tick moves them.
    void typeKeys(const Bytes& keys) {
        for (std::uint8_t key : keys) sender.queueKey(std::span(&key, 1));
        gc::moveKeysUpstream(keyboardRing, upstreamEnd, *this);
    }
};

struct LinkFixture : ::testing::Test {
    RecordingEvents events;
    TestLink link{events};

    void host(const Bytes& wire) { link.host(wire); }
};

}  // namespace kov::test
