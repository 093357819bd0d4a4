// The process's current directory, moved by the host's CWD and CD over the
// drive table: a drive letter stands for its folder.
#pragma once

#include "common/drive_table.h"
#include "kovgc/transfer/host_commands.h"

namespace kov::transfer {

class PosixCurrentDirectory final : public CurrentDirectory {
public:
    explicit PosixCurrentDirectory(const DriveTable& drives);

    Status changeDrive(char letter) override;
    Status changeDirectory(std::string_view fileSpecification) override;
    char currentDrive() const { return drive_; }

private:
    const DriveTable& drives_;
    char drive_;
};

}  // namespace kov::transfer
