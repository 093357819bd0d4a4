// The printer service: drains the printer ring into the printer output.
// The output opens on the first byte (the system's printer, or a new
// numbered file "kovterm%d.prn"), takes at most 64 bytes per call, and
// closes after 21 seconds without printer data. A printer job that the
// spooler does not take is kept in the next numbered file; output that can
// be neither opened nor kept is discarded and counted, so that the printer
// ring always drains and the receive gate reopens. GUI thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kovgc/session/printer_ring.h"
#include "kovgc/session/window_seam.h"
#include "kovgc/session/printer_outputs.h"

namespace kov {

enum class PrinterTarget {
    Lpt1,           // the system's default printer
    NumberedFiles,  // "kovterm1.prn", "kovterm2.prn", ... in the current directory
};

inline constexpr const char* kPrinterFilePattern = "kovterm%d.prn";
// One write to the output per call.
inline constexpr std::size_t kPrinterWriteLimit = 64;
// Without printer data for this long the output is closed: 840 ticks of 25 ms.
inline constexpr std::chrono::seconds kPrinterIdleClose{21};
// Numbers taken by other files are skipped, this many at most per opening.
inline constexpr int kPrinterNumberProbes = 1000;

std::string printerFileName(int number);

class PrinterService {
public:
    using Clock = std::chrono::steady_clock;

    // `fileDirectory` is put before the numbered files' names as it stands;
    // empty means the current directory.
    PrinterService(PrinterRing& ring, OutputPorts& ports, ServiceWindow& window, std::string fileDirectory = {});
    // Closes the output and waits for jobs still with the spooler.
    ~PrinterService();
    PrinterService(const PrinterService&) = delete;
    PrinterService& operator=(const PrinterService&) = delete;

    // Every tick, and between the data path's rounds while the printer ring
    // holds the receive gate closed. `now` is the caller's clock.
    void service(Clock::time_point now);

    // Menu "LPT" / "File". An output already open is kept; one that could
    // not be opened is tried again, with the new target, on the next byte.
    void setTarget(PrinterTarget target);
    PrinterTarget target() const { return target_; }
    // Sets the check marks of "LPT" and "File" (after the menu is built).
    void showMenuState();

    // Program exit: closes the output and waits for jobs with the spooler.
    void shutDown();

    bool outputOpen() const { return output_ == Output::Open; }
    std::uint64_t discardedBytes() const { return discarded_; }

private:
    enum class Output { None, Open, Failed };

    struct Job {
        std::unique_ptr<OutputSink> sink;
        std::uint64_t bytes = 0;
    };

    void open();
    OpenedOutput openNumberedFile(std::string& path);
    void writeChunk();
    void discardRing();
    void closeOutput();
    void settle(Job job, bool wait);
    void pollSpooler(bool wait);
    void keepAsFile(Job& job);
    void countDiscarded(std::uint64_t bytes);

    PrinterRing& ring_;
    OutputPorts& ports_;
    ServiceWindow* window_;
    std::string fileDirectory_;

    PrinterTarget target_ = PrinterTarget::Lpt1;
    int fileCounter_ = 0;  // the last number tried this run
    Output output_ = Output::None;
    Job current_;
    Clock::time_point lastData_{};
    std::vector<Job> withSpooler_;
    std::uint64_t discarded_ = 0;
};

}  // namespace kov
