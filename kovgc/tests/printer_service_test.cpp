// The printer service over real files in a scratch folder, with time given
// by the test: numbering, the 21-second close, 64-byte writes, the receive
// gate, and output that cannot be opened.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "kovgc/session/printer_ring.h"
#include "kovgc/session/printer_outputs_posix.h"
#include "kovgc/session/printer_service.h"
#include "common/tests/temp_folder.h"
#include "printer_test_support.h"

namespace kov {
namespace {

using namespace std::chrono_literals;
using Clock = PrinterService::Clock;

class PrinterServiceTest : public ::testing::Test {
protected:
    void store(std::string_view text) {
        for (char c : text) ring.store(static_cast<std::uint8_t>(c));
    }
    // The ticks of one moment, until the ring is empty.
    void drain(Clock::time_point at) {
        // The cap of 1000 calls ends the loop even if the ring never empties.
        for (int calls = 0; !ring.empty() && calls < 1000; ++calls) printer.service(at);
    }
    bool gatePaused() { return gate.isPaused(GateReason::PrinterRing); }

    kov::testing::TempFolder folder;
    const std::string prefix = folder.path() + "/";
    ReceiveGate gate;
    PrinterRing ring{gate};
    PosixOutputPorts ports{prefix};
    test::RecordingWindow window;
    PrinterService printer{ring, ports, window, prefix};
    const Clock::time_point start{};
};

TEST_F(PrinterServiceTest, JobsMoreThan21SecondsApartGoToFiles1And2) {
    printer.setTarget(PrinterTarget::NumberedFiles);
    store("first job");
    drain(start);
    // Data within 21 s belongs to the same job and restarts the wait.
    store(", continued");
    // Stored 20 s after the first part, within the idle close, so it goes to the same file.
    drain(start + 20s);
    // The wait counts from the last data. 1 ms short of kPrinterIdleClose after 20 s the file is
    // still open, and exactly at that time it closes.
    printer.service(start + 20s + kPrinterIdleClose - 1ms);
    EXPECT_TRUE(printer.outputOpen());
    printer.service(start + 20s + kPrinterIdleClose);
    EXPECT_FALSE(printer.outputOpen());
    EXPECT_EQ(test::readText(folder.at("kovterm1.prn")), "first job, continued");

    store("second job");
    // A new job after the close takes the next number.
    drain(start + 60s);
    printer.shutDown();
    EXPECT_EQ(test::readText(folder.at("kovterm2.prn")), "second job");
    EXPECT_FALSE(std::filesystem::exists(folder.at("kovterm3.prn")));
}

TEST_F(PrinterServiceTest, ExistingNumberedFileIsSkippedNotOverwritten) {
    const std::string earlier = "from an earlier run";
    // A numbered file left from before is passed over: the job goes to kovterm2.prn and the old
    // file keeps its text.
    folder.file("kovterm1.prn", earlier);
    printer.setTarget(PrinterTarget::NumberedFiles);
    store("job");
    drain(start);
    printer.shutDown();
    EXPECT_EQ(test::readText(folder.at("kovterm1.prn")), earlier);
    EXPECT_EQ(test::readText(folder.at("kovterm2.prn")), "job");
}

TEST_F(PrinterServiceTest, EachCallWritesAtMost64Bytes) {
    printer.setTarget(PrinterTarget::NumberedFiles);
    store(std::string(150, 'x'));
    // 150 bytes go out as 64, 64 and 22, one write per call, so the file grows to 64, 128 and 150.
    // A fourth call has nothing left to write.
    for (std::size_t expected : {64u, 128u, 150u, 150u}) {
        printer.service(start);
        EXPECT_EQ(test::readText(folder.at("kovterm1.prn"))->size(), expected);
    }
}

TEST_F(PrinterServiceTest, GateReopensOnceTheRingHolds3062BytesOrFewer) {
    printer.setTarget(PrinterTarget::NumberedFiles);
    std::string job;
    for (int i = 0; i < 7200; ++i) job += static_cast<char>('a' + i % 26);
    // 7200 bytes are more than the ring holds without pausing the gate.
    store(job);
    ASSERT_TRUE(gatePaused());
    std::size_t heldWhenReopened = 0;
    // Each call takes up to kPrinterWriteLimit bytes. The gate reopens on the first call that
    // brings the ring to link::kResumeHeldBytes or below, which leaves more than kResumeHeldBytes
    // - kPrinterWriteLimit held.
    while (gatePaused()) {
        printer.service(start);
        if (!gatePaused()) heldWhenReopened = ring.size();
    }
    EXPECT_LE(heldWhenReopened, link::kResumeHeldBytes);
    EXPECT_GT(heldWhenReopened, link::kResumeHeldBytes - kPrinterWriteLimit);
    drain(start);
    printer.shutDown();
    // The whole job reaches the file in order despite the pause.
    EXPECT_EQ(test::readText(folder.at("kovterm1.prn")), job);
}

TEST_F(PrinterServiceTest, OutputThatCannotBeOpenedIsDiscardedAndTheGateReopens) {
    PrinterService nowhere(ring, ports, window, prefix + "missing/");
    nowhere.setTarget(PrinterTarget::NumberedFiles);
    store(std::string(7200, 'x'));
    ASSERT_TRUE(gatePaused());
    // With no folder to open the file in, one call throws away the whole ring at once, reopens the
    // gate and reports the count to the window.
    nowhere.service(start);
    EXPECT_TRUE(ring.empty());
    EXPECT_FALSE(gatePaused());
    EXPECT_EQ(nowhere.discardedBytes(), 7200u);
    EXPECT_EQ(window.discardedTotal, 7200u);
    // The rest of the job goes the same way, without a new attempt.
    folder.folder("missing");
    store("yz");
    nowhere.service(start + 1s);
    EXPECT_EQ(nowhere.discardedBytes(), 7202u);
    EXPECT_FALSE(std::filesystem::exists(folder.at("missing/kovterm2.prn")));
    // After the silence the next job tries again, with the next number.
    nowhere.service(start + 1s + kPrinterIdleClose);
    store("later");
    nowhere.service(start + 30s);
    nowhere.shutDown();
    EXPECT_EQ(test::readText(folder.at("missing/kovterm2.prn")), "later");
}

TEST_F(PrinterServiceTest, TargetChangeMovesTheCheckMarkAndKeepsTheOpenOutput) {
    // The menu starts with LPT checked.
    printer.showMenuState();
    EXPECT_EQ(window.checked(ServiceMenuItem::PrinterLpt), 1);
    EXPECT_EQ(window.checked(ServiceMenuItem::PrinterFile), 0);
    printer.setTarget(PrinterTarget::NumberedFiles);
    EXPECT_EQ(window.checked(ServiceMenuItem::PrinterLpt), 0);
    EXPECT_EQ(window.checked(ServiceMenuItem::PrinterFile), 1);

    store("one ");
    drain(start);
    // The open file keeps receiving after the target change, so "one " and "job" both land in
    // kovterm1.prn.
    printer.setTarget(PrinterTarget::Lpt1);
    store("job");
    drain(start + 1s);
    printer.service(start + 1s + kPrinterIdleClose);
    EXPECT_EQ(test::readText(folder.at("kovterm1.prn")), "one job");
}

}  // namespace
}  // namespace kov
