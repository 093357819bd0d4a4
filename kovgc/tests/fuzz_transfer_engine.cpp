// Fuzzes the transfer engine with whole packet streams: CR ends a packet
// line, and a few control bytes stand for the rest of its world (0x01 a
// tick six seconds later, 0x02 the sender's hand-back of a data packet,
// 0x03 an upload, 0x04 a download request, 0x05 an encoding level change).
// Whatever comes: no crash, packets within their limits, sequences and
// retries within their ranges.
#include <cstdint>
#include <cstdlib>

#include "kovgc/tests/transfer_fakes.h"
#include "kovgc/transfer/data_encoding.h"

namespace {

using namespace kov;

void check(bool condition) {
    if (!condition) std::abort();
}

class CheckingPort final : public transfer::PacketPort {
public:
    void transmit(std::span<const std::uint8_t> packet, bool selfAcknowledge) override {
        check(packet.size() >= 3 && packet.size() <= transfer::kDataOffset + transfer::kEncodedLimit);
        check(packet[2] == transfer::kClientOrigin);
        pendingSelfAcknowledge = selfAcknowledge;
    }
    bool pendingSelfAcknowledge = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test::FakeTransferClock clock;
    CheckingPort port;
    test::MemoryServices services;
    services.files["F"] = test::Bytes(3000, 'f');
    services.files["G"] = test::Bytes(5, 0xE3);
    transfer::TransferEngine engine(services, port, clock);
    std::vector<std::uint8_t> line;
    for (std::size_t at = 0; at < size; ++at) {
        std::uint8_t byte = data[at];
        switch (byte) {
        case '\r':
            if (!line.empty()) engine.packetArrived(line);
            line.clear();
            break;
        case 0x01:
            clock.now += 6;
            engine.tick();
            break;
        case 0x02:
            if (port.pendingSelfAcknowledge) {
                port.pendingSelfAcknowledge = false;
                engine.selfAcknowledged();
            }
            break;
        case 0x03: engine.sendFile(at % 2 ? "F" : "*", std::nullopt, true); break;
        case 0x04: engine.requestFile("X", false); break;
        case 0x05: engine.setEncodingLevel(static_cast<int>(at % 5)); break;
        default:
            if (line.size() < 4057) line.push_back(byte);
            break;
        }
        check(engine.retryCount() <= transfer::kRetryLimit);
        check(engine.sequence() >= -32 && engine.sequence() <= 223);
    }
    return 0;
}
