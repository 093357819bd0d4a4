// Uploads through the driver's tick, with the host's answers put straight
// into the receive ring: how the tick paces a file's packets.
#include <gtest/gtest.h>

#include "driver_fakes.h"
#include "kovgc/tests/transfer_temp.h"

namespace kov::testing {
namespace {

// The host accepts the header (sequence 0): channel 2, the packet, CR.
constexpr std::string_view kHeaderAccepted = "\xE2" "A @       \r";

// Letters only: no byte of the file is escaped or run-length coded, so the
// packets' lengths, and where their ends fall in the sender's bursts, follow
// from the file's size alone.
std::vector<std::uint8_t> letters(std::size_t size) {
    std::vector<std::uint8_t> content(size);
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<std::uint8_t>('A' + i % 26);
    return content;
}

// Once the host has taken the header, the tick that reads its answer sends
// every data packet and the end of file: data packets need no answer, so
// nothing else is waited for. The second packet's end moves over every byte
// of a burst; one that ended a burst exactly used to wait for the next tick.
TEST(TransferTickTest, TheTickAfterTheHeaderSendsTheWholeFile) {
    test::TransferFolder folder;
    for (std::size_t tail = 1; tail <= link::kIdleBurst; ++tail) {
        DriverRig rig;
        rig.startConnected(false);
        const std::string name = "F" + std::to_string(tail);
        folder.put(name, letters(transfer::kFileDataChunk + tail));
        transfer::TransferEngine& engine = rig.driver->fileTransfer().engine();
        ASSERT_EQ(engine.sendChosenFile(folder / name), transfer::SendRefusal::None);
        rig.hostSends(kHeaderAccepted);
        rig.driver->tick();
        EXPECT_EQ(engine.state(), transfer::EngineState::EndOfFileSent) << "last data packet of " << tail << " bytes";
        EXPECT_FALSE(rig.driver->dataPath().sender().packetSending());
    }
}

}  // namespace
}  // namespace kov::testing
