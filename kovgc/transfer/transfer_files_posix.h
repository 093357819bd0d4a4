// TransferFiles over POSIX: file specifications resolved through the drive
// table, batches searched in their own folder, downloads written to a
// temporary file in the download folder and renamed into place.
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

    Status findFirst(std::string_view fileSpecification, std::string& path) override;
    Status findNext(std::string& path) override;
    Status openForReading(const std::string& path, std::uint64_t& size) override;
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

    const DriveTable& drives_;
    HostDirectoryListing batch_;
    std::string batchFolder_;

    UniqueFd file_;
    // A download: its folder, and the temporary and final names in it.
    UniqueFd downloadFolder_;
    std::string temporaryName_;
    std::string finalName_;
};

}  // namespace kov::transfer
