// Fuzzes the host side of the link: arbitrary host bytes through receive
// decoding, the demultiplexer, the Telnet layer and the sender. Whatever the
// bytes: no crash, collectors and bursts within their limits, every ring
// within its capacity, and the receive ring always drains.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "kovgc/session/link_demux.h"
#include "kovgc/session/receive_stage.h"
#include "kovgc/session/telnet.h"

namespace {

using namespace kov;

void check(bool condition) {
    if (!condition) std::abort();
}

struct CheckingEvents : LinkEvents {
    std::size_t sendRaw(std::span<const std::uint8_t> bytes) override {
        check(!bytes.empty() && bytes.size() <= link::kIdleBurst);
        // A socket that takes a little less than it is given, now and then.
        return bytes.size() - bytes.size() / 7;
    }
    void packetLineArrived(std::span<const std::uint8_t> line) override {
        check(!line.empty() && line.size() <= link::kPacketLineLimit);
    }
    void commandLineArrived(std::string_view line) override {
        check(!line.empty() && line.size() <= link::kCommandLineLimit);
    }
};

// The link's stages, with the Telnet layer as the screen channel in Telnet
// mode and the printer ring drained at every tick.
struct FuzzLink : ScreenChannel {
    explicit FuzzLink(LinkEvents& events) : sender(receive, events), demux(receive, printer, sender, *this, events) {}

    std::size_t screenBytes(std::span<const std::uint8_t> bytes) override {
        if (sender.mode() == SessionMode::Telnet)
            for (std::uint8_t byte : bytes) telnet.filter(byte);
        return bytes.size();
    }

    void tick(unsigned& keys) {
        sender.countDownTypingActivity();
        const std::uint8_t key = static_cast<std::uint8_t>(keys++);
        sender.queueUpstream(key);
        sender.run();
        // The demultiplexer waits while the printer ring is full; the
        // printer service's turn comes between its runs.
        for (int round = 0; round < 3; ++round) {
            demux.run();
            std::array<std::uint8_t, 512> drained;
            while (printer.take(drained) > 0) {
            }
            printer.resumeIfDrained();
        }
        check(sender.pendingReplies() <= link::kMaxAnnouncements);
        check(sender.unsentBytes() <= link::kIdleBurst);
    }

    ReceivePath receive;
    PrinterRing printer{receive.gate};
    Sender sender;
    Demultiplexer demux;
    TelnetLayer telnet{sender};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CheckingEvents events;
    auto link = std::make_unique<FuzzLink>(events);
    ReceiveStage stage(link->receive);
    link->sender.setMode(data[0] & 1 ? SessionMode::Telnet : SessionMode::KovTerm);
    if (data[0] & 2) {
        const std::uint8_t packet[] = {'D', ' ', 'H', 'e', 'g'};
        link->sender.queuePacket(packet, data[0] & 4);
    }

    unsigned keys = 0;
    for (std::size_t i = 1; i < size; ++i) {
        // A tick whenever the receiver would be held at the gate.
        if (!link->receive.gate.isOpen()) link->tick(keys);
        check(link->receive.gate.isOpen());
        stage.take(data[i]);
        if (i % 64 == 0) link->tick(keys);
    }
    link->tick(keys);
    check(link->receive.ring.empty());
    check(link->receive.overflow.load() == 0);
    return 0;
}
