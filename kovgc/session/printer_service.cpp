#include "kovgc/session/printer_service.h"

#include <array>
#include <climits>
#include <cstdio>
#include <utility>

#include "common/file_status.h"

namespace kov {

std::string printerFileName(int number) {
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), kPrinterFilePattern, number);
    return name.data();
}

PrinterService::PrinterService(PrinterRing& ring, OutputPorts& ports, ServiceWindow& window, std::string fileDirectory)
    : ring_(ring), ports_(ports), window_(&window), fileDirectory_(std::move(fileDirectory)) {}

PrinterService::~PrinterService() {
    // The window may be gone by now: what becomes of the last jobs is told
    // to nobody.
    static ServiceWindow nobody;
    window_ = &nobody;
    shutDown();
}

void PrinterService::service(Clock::time_point now) {
    if (!withSpooler_.empty()) pollSpooler(false);

    if (!ring_.empty()) {
        lastData_ = now;
        if (output_ == Output::None) open();
        if (output_ == Output::Open) writeChunk();
        // A job whose output failed is thrown away rather than held: held
        // bytes would keep the receive gate closed and stall the session.
        if (output_ == Output::Failed) discardRing();
        ring_.resumeIfDrained();
        return;
    }
    if (output_ != Output::None && now - lastData_ >= kPrinterIdleClose) closeOutput();
}

void PrinterService::setTarget(PrinterTarget target) {
    target_ = target;
    if (output_ == Output::Failed) output_ = Output::None;
    showMenuState();
}

void PrinterService::showMenuState() {
    window_->checkMenuItem(ServiceMenuItem::PrinterLpt, target_ == PrinterTarget::Lpt1);
    window_->checkMenuItem(ServiceMenuItem::PrinterFile, target_ == PrinterTarget::NumberedFiles);
}

void PrinterService::shutDown() {
    closeOutput();
    pollSpooler(true);
}

void PrinterService::open() {
    if (target_ == PrinterTarget::Lpt1) {
        OpenedOutput printer = ports_.openPrinter();
        if (printer.sink) {
            current_ = Job{std::move(printer.sink), 0};
            output_ = Output::Open;
            return;
        }
    }
    // The file target, and the printer's stand-in when no job can be made.
    std::string path;
    OpenedOutput file = openNumberedFile(path);
    if (!file.sink) {
        output_ = Output::Failed;
        return;
    }
    current_ = Job{std::move(file.sink), 0};
    output_ = Output::Open;
    if (target_ == PrinterTarget::Lpt1) window_->printerJobKept(path);
}

// Each opening takes the next number; a number whose file exists (from an
// earlier run, or someone else's) is passed over.
OpenedOutput PrinterService::openNumberedFile(std::string& path) {
    for (int probe = 0; probe < kPrinterNumberProbes && fileCounter_ < INT_MAX; ++probe) {
        ++fileCounter_;
        path = fileDirectory_ + printerFileName(fileCounter_);
        OpenedOutput opened = ports_.createNew(path);
        if (!opened.exists) return opened;
    }
    return OpenedOutput{nullptr, false, file_status::kCreateFailed};
}

void PrinterService::writeChunk() {
    std::array<std::uint8_t, kPrinterWriteLimit> chunk{};
    const std::size_t count = ring_.take(chunk);
    if (current_.sink->write(std::span(chunk.data(), count)) == kSuccess) {
        current_.bytes += count;
        return;
    }
    // The output broke: what it holds is finished as it is, and the rest of
    // this job goes nowhere.
    countDiscarded(count);
    closeOutput();
    output_ = Output::Failed;
}

void PrinterService::discardRing() {
    std::array<std::uint8_t, kPrinterWriteLimit> chunk{};
    std::uint64_t count = 0;
    while (const std::size_t taken = ring_.take(chunk)) count += taken;
    countDiscarded(count);
}

void PrinterService::closeOutput() {
    output_ = Output::None;
    if (!current_.sink) return;
    Job job = std::exchange(current_, Job{});
    job.sink->finish();
    settle(std::move(job), false);
}

void PrinterService::settle(Job job, bool wait) {
    switch (job.sink->poll(wait)) {
    case JobState::Running:
        withSpooler_.push_back(std::move(job));
        return;
    case JobState::Refused:
        keepAsFile(job);
        return;
    case JobState::Done:
        return;
    }
}

void PrinterService::pollSpooler(bool wait) {
    std::vector<Job> jobs = std::exchange(withSpooler_, {});
    for (Job& job : jobs) settle(std::move(job), wait);
}

void PrinterService::keepAsFile(Job& job) {
    std::string path;
    OpenedOutput file = openNumberedFile(path);
    bool kept = file.sink && job.sink->copyTo(*file.sink) == kSuccess;
    if (file.sink && file.sink->finish() != kSuccess) kept = false;
    if (kept) window_->printerJobKept(path);
    else countDiscarded(job.bytes);
}

void PrinterService::countDiscarded(std::uint64_t bytes) {
    discarded_ += bytes;
    window_->printerBytesDiscarded(discarded_);
}

}  // namespace kov
