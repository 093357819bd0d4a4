// TransferFiles over POSIX: file specifications resolved through the drive
// table, batches searched in their own folder, host-named files opened
// beneath the folder the host may read (openat2 with RESOLVE_BENEATH, so no
// link leads out), downloads written to a temporary file in the download
// folder and renamed into place.
#pragma once

#include <string>

#include "common/drive_table.h"
#include "common/host_directory.h"
#include "common/posix_io.h"
#include "kovgc/transfer/transfer_files.h"

namespace kov::transfer {

class PosixTransferFiles final : public TransferFiles {
public:
    explicit PosixTransferFiles(const DriveTable& drives) : drives_(drives) {}
    ~PosixTransferFiles() override { close(); }

    void setHostReach(HostReach reach) override { reach_ = std::move(reach); }
    Status findFirst(std::string_view requestedName, std::string& path) override;
    Status findNext(std::string& path) override;
    Status openForReading(const std::string& path, std::uint64_t& size, NamedBy namedBy) override;
    Status read(std::span<std::uint8_t> buffer, std::size_t& count) override;
    Status create(std::string_view folder, std::string_view name) override;
    Status write(std::span<const std::uint8_t> bytes) override;
    Status complete() override;
    void close() override;
    bool isOpen() const override { return static_cast<bool>(file_); }
    Status makeFolders(std::string_view path) override;

private:
    // The next regular file of the batch's listing.
    Status nextOfBatch(std::string& path);
    // Opens a host-named file within the host's reach, without following a
    // link at its end and without waiting on a FIFO or a device.
    UniqueFd openHostNamed(const std::string& path) const;
    // Whether the host may read in this folder (links resolved).
    bool folderWithinReach(const std::string& folder) const;

    const DriveTable& drives_;
    HostReach reach_;
    HostDirectoryListing batch_;
    std::string batchFolder_;

    UniqueFd file_;
    // A download: its folder, and the temporary and final names in it.
    UniqueFd downloadFolder_;
    std::string temporaryName_;
    std::string finalName_;
};

}  // namespace kov::transfer
