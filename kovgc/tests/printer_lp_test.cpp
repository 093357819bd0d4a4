// The printer target "LPT1": jobs go to `lp` on PATH when the job ends; a
// missing or failing `lp` leaves the job in the next numbered file, and
// output that can be neither printed nor kept is counted as discarded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "kovgc/session/printer_ring.h"
#include "kovgc/session/printer_outputs_posix.h"
#include "kovgc/session/printer_service.h"
#include "common/tests/temp_folder.h"
#include "printer_test_support.h"

namespace kov {
namespace {

using namespace std::chrono_literals;

struct SpoolerCase {
    const char* what;
    // nullopt makes the case run with no lp at all.
    std::optional<int> lpExit;  // none: no `lp` on PATH
    bool filesFolderExists;
    bool printed;
    bool keptInFile1;
};

// printed means the fake lp ran and recorded the job, even when it then failed. kept means the job
// also went to kovterm1.prn.
const SpoolerCase kSpoolerCases[] = {
    // what                      lp exit       files  printed kept
    {"lp prints",                0,            true,  true,   false},
    {"lp fails",                 1,            true,  true,   true},
    {"no lp",                    std::nullopt, true,  false,  true},
    {"no lp, no files either",   std::nullopt, false, false,  false},
};

class PrinterSpoolerTest : public ::testing::TestWithParam<SpoolerCase> {
protected:
    // PATH holds only the test's bin folder, so only the fake lp can be found, or none when a case
    // installs none. TearDown restores the old value or unsets it.
    void SetUp() override {
        const char* path = std::getenv("PATH");
        if (path != nullptr) savedPath_ = path;
        ::setenv("PATH", folder.folder("bin").c_str(), 1);
    }
    void TearDown() override {
        if (savedPath_) ::setenv("PATH", savedPath_->c_str(), 1);
        else ::unsetenv("PATH");
    }

    // An `lp` that records its standard input and exits with `code`.
    void installLp(int code) {
        // The script copies its standard input into the file "printed" in the scratch folder, then
        // exits with code.
        std::string script = "#!/bin/sh\n/bin/cat > '" + prefix + "printed'\nexit " + std::to_string(code) + "\n";
        ASSERT_EQ(::chmod(folder.file("bin/lp", script).c_str(), 0755), 0);
    }

    kov::testing::TempFolder folder;
    const std::string prefix = folder.path() + "/";
    test::RecordingWindow window;
    std::optional<std::string> savedPath_;
};

TEST_P(PrinterSpoolerTest, JobEndsAtTheSpoolerOrInTheNextNumberedFile) {
    const SpoolerCase& row = GetParam();
    if (row.lpExit) installLp(*row.lpExit);
    // A folder that does not exist makes keeping the job in a file fail too.
    std::string files = prefix + (row.filesFolderExists ? "" : "missing/");
    const std::string job = "\x1b" "E a printer job\r\n\x0c";

    ReceiveGate gate;
    PrinterRing ring(gate);
    PosixOutputPorts ports(prefix);
    PrinterService printer(ring, ports, window, files);
    for (char c : job) ring.store(static_cast<std::uint8_t>(c));
    const PrinterService::Clock::time_point start{};
    printer.service(start);
    // The first service call only starts the job; nothing is written to a file while it is open.
    EXPECT_FALSE(std::filesystem::exists(folder.at("kovterm1.prn"))) << "a printer job is not a file while it runs";
    // A service call a full kPrinterIdleClose later ends the job and hands it to lp, or on failure
    // to the next numbered file.
    printer.service(start + kPrinterIdleClose);
    printer.shutDown();

    EXPECT_EQ(test::readText(folder.at("printed")), row.printed ? std::optional(job) : std::nullopt);
    EXPECT_EQ(test::readText(folder.at("kovterm1.prn")), row.keptInFile1 ? std::optional(job) : std::nullopt);
    EXPECT_EQ(window.kept, row.keptInFile1 ? std::vector{files + "kovterm1.prn"} : std::vector<std::string>{});
    // All of the job counts as discarded only when neither lp nor a file takes it.
    std::uint64_t lost = !row.printed && !row.keptInFile1 ? job.size() : 0;
    EXPECT_EQ(printer.discardedBytes(), lost);
    EXPECT_TRUE(gate.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Spooler, PrinterSpoolerTest, ::testing::ValuesIn(kSpoolerCases),
                         [](const auto& info) {
                             // Test names must be identifiers, so "no lp, no files either" becomes
                             // no_lp__no_files_either.
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace kov
