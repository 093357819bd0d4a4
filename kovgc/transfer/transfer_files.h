// The file side of transfers as the transfer control sees it: a search for
// the files of an upload, one file open at a time, and downloads that take
// their name only when they are complete. Implemented over POSIX by
// PosixTransferFiles; tests use fakes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/status.h"

namespace kov::transfer {

class TransferFiles {
public:
    virtual ~TransferFiles() = default;

    // The first regular file a file specification names (wildcards "*", "?"
    // and "%" make a batch searched in the specification's own folder), as a
    // path that openForReading takes.
    virtual Status findFirst(std::string_view fileSpecification, std::string& path) = 0;
    virtual Status findNext(std::string& path) = 0;

    virtual Status openForReading(const std::string& path, std::uint64_t& size) = 0;
    // kEndOfFile at the end, kReadFailed when the read fails.
    virtual Status read(std::span<std::uint8_t> buffer, std::size_t& count) = 0;

    // A download called `name` (one component, checked by the caller) in
    // `folder` (empty: the current directory), which is made when missing.
    // The bytes go to a temporary file beside it until complete().
    virtual Status create(std::string_view folder, std::string_view name) = 0;
    virtual Status write(std::span<const std::uint8_t> bytes) = 0;
    // Flushes and closes the download and gives it its name, replacing a
    // file (or a symbolic link, never followed) of that name.
    virtual Status complete() = 0;

    // Closes the open file; a download not completed is removed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Makes every missing folder of `path` (the download folder the user chose).
    virtual Status makeFolders(std::string_view path) = 0;
};

}  // namespace kov::transfer
