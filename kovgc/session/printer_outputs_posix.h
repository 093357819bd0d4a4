// The POSIX edge of the printer service and the session log: plain files,
// and printer jobs for the system's default printer through `lp`. A printer
// job is spooled in an unnamed temporary file and handed to `lp` on its
// standard input when the job ends, so that a missing or failing `lp` loses
// nothing: the core then keeps the job in a numbered file.
#pragma once

#include <chrono>
#include <string>

#include "kovgc/session/printer_outputs.h"

namespace kov {

// How long program exit waits for `lp` before stopping it.
inline constexpr std::chrono::seconds kSpoolerWaitLimit{10};

class PosixOutputPorts final : public OutputPorts {
public:
    // Printer jobs are spooled in `spoolDirectory`; empty means $TMPDIR, or
    // "/tmp" without it.
    explicit PosixOutputPorts(std::string spoolDirectory = {});

    OpenedOutput createNew(const std::string& path) override;
    OpenedOutput createOrEmpty(const std::string& path) override;
    OpenedOutput openPrinter() override;

private:
    std::string spoolDirectory_;
};

}  // namespace kov
