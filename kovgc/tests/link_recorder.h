// Test doubles for the link: events that record what the link hands out,
// and helpers that push host bytes through the receive stage and drain rings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kovgc/session/link.h"
#include "kovgc/session/receive_stage.h"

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

    bool sendRaw(std::span<const std::uint8_t> bytes) override {
        sent.insert(sent.end(), bytes.begin(), bytes.end());
        bursts.push_back(bytes.size());
        return true;
    }
    void modeChanged(SessionMode mode) override { modes.push_back(mode); }
    void logByte(std::uint8_t byte) override { logged.push_back(byte); }
    void hostOutputSeen() override { ++hostOutput; }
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

inline void typeKeys(Link& link, const Bytes& keys) {
    for (std::uint8_t key : keys) link.rings().keyboard.push(key);
    link.moveKeyboardOutput();
}

// A link with recording events and a receive stage, for feeding host bytes.
struct LinkFixture : ::testing::Test {
    RecordingEvents events;
    Link link{events};
    ReceiveStage stage{link.rings(), link.gate()};

    // Host bytes as the receiver stores them, then one demultiplexer run.
    void host(const Bytes& wire) {
        receive(stage, wire);
        link.demultiplex();
    }
};

}  // namespace kov::test
