// The outputs that the printer service and the session log write to, as the
// core sees them: files created new or emptied, and jobs for the system's
// printer spooler. The POSIX edge implements them; tests may fake them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "common/status.h"

namespace kov {

// Where a printer job stands once it was handed to the spooler.
enum class JobState {
    Running,  // the spooler is still taking it
    Done,     // printed, or a plain file that is closed
    Refused,  // the spooler is missing or failed: the job must be kept as a file
};

class OutputSink {
public:
    virtual ~OutputSink() = default;

    virtual Status write(std::span<const std::uint8_t> bytes) = 0;
    // Ends the output: a file is closed, a printer job goes to the spooler.
    virtual Status finish() = 0;

    // After finish(): how the spooler is doing. `wait` blocks until it is
    // known, within a bounded time. Files are done as soon as they are closed.
    virtual JobState poll(bool wait) {
        (void)wait;
        return JobState::Done;
    }
    // A refused printer job copies what it holds into `file`.
    virtual Status copyTo(OutputSink& file) {
        (void)file;
        return kSuccess;
    }
};

struct OpenedOutput {
    std::unique_ptr<OutputSink> sink;  // none when the open failed
    bool exists = false;               // creating new: the name is already taken
    Status status = kSuccess;
};

class OutputPorts {
public:
    virtual ~OutputPorts() = default;

    // A new file; fails, with `exists` set, when the name is taken.
    virtual OpenedOutput createNew(const std::string& path) = 0;
    // Creates the file, or empties it when it exists.
    virtual OpenedOutput createOrEmpty(const std::string& path) = 0;
    // A job for the system's default printer.
    virtual OpenedOutput openPrinter() = 0;
};

}  // namespace kov
