// Fuzzes the host side of the link: arbitrary host bytes through receive
// decoding, the demultiplexer, the Telnet layer and the sender. Whatever the
// bytes: no crash, collectors and bursts within their limits, every ring
// within its capacity, and the receive ring always drains.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "kovgc/session/link.h"
#include "kovgc/session/receive_stage.h"

namespace {

using namespace kov;

void check(bool condition) {
    if (!condition) std::abort();
}

struct CheckingEvents : LinkEvents {
    Link* link = nullptr;
    bool sendRaw(std::span<const std::uint8_t> bytes) override {
        check(!bytes.empty() && bytes.size() <= link::kIdleBurst);
        return true;
    }
    void packetLineArrived(std::span<const std::uint8_t> line) override {
        check(!line.empty() && line.size() <= link::kPacketLineLimit);
    }
    void commandLineArrived(std::string_view line) override {
        check(!line.empty() && line.size() <= link::kCommandLineLimit);
    }
    void servicePrinter() override {
        while (link->rings().printer.pop()) {
        }
        link->resumePrinterIfDrained();
    }
};

void tick(Link& link, unsigned& keys) {
    link.countDownTypingActivity();
    link.rings().keyboard.push(static_cast<std::uint8_t>(keys++));
    link.moveKeyboardOutput();
    link.runSender();
    link.demultiplex();
    while (auto byte = link.rings().screen.pop())
        if (link.mode() == SessionMode::Telnet) link.telnet().filter(*byte);
    while (link.rings().printer.pop()) {
    }
    link.resumePrinterIfDrained();
    check(link.pendingReplies() <= link::kMaxAnnouncements);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CheckingEvents events;
    auto link = std::make_unique<Link>(events);
    events.link = link.get();
    ReceiveStage stage(link->rings(), link->gate());
    link->setMode(data[0] & 1 ? SessionMode::Telnet : SessionMode::KovTerm);
    if (data[0] & 2) {
        const std::uint8_t packet[] = {'D', ' ', 'H', 'e', 'g'};
        link->queuePacket(packet, data[0] & 4);
    }

    unsigned keys = 0;
    for (std::size_t i = 1; i < size; ++i) {
        // A tick whenever the receiver would be held at the gate.
        if (!link->gate().isOpen()) tick(*link, keys);
        check(link->gate().isOpen());
        stage.take(data[i]);
        if (i % 64 == 0) tick(*link, keys);
    }
    tick(*link, keys);
    check(link->rings().receive.empty());
    check(link->rings().receiveOverflow.load() == 0);
    check(link->rings().screenOverflow == 0);
    return 0;
}
