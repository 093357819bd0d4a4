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

// Who named the file an upload reads: the user, in the Upload dialog, or
// the host, whose names reach only what the site lets it read.
enum class NamedBy : std::uint8_t { User, Host };

// What a host may do to the user's files.
struct HostReach {
    // Host-named uploads read only beneath this folder; empty: the host
    // reaches every file the drive table does.
    std::string readFolder;
    // Downloads may replace a file of the same name.
    bool mayReplace = false;
};

// The name part of a requested file name (after its last "\", "/" or a
// drive's ":") holds "*", "?", "%" or "..": it names a batch, searched in its folder.
inline bool isBatchName(std::string_view requestedName) {
    const std::size_t cut = requestedName.find_last_of("\\/:");
    const std::string_view name = cut == std::string_view::npos ? requestedName : requestedName.substr(cut + 1);
    return name.find_first_of("*?%") != std::string_view::npos || name.find("..") != std::string_view::npos;
}

class TransferFiles {
public:
    virtual ~TransferFiles() = default;

    // What the host may reach from now on.
    virtual void setHostReach(HostReach reach) = 0;

    // The first regular file a host's requested name names (wildcards
    // "*", "?" and "%" make a batch searched in that name's own
    // folder), as a path that openForReading takes. What lies outside the
    // host's reach is not found.
    virtual Status findFirst(std::string_view requestedName, std::string& path) = 0;
    virtual Status findNext(std::string& path) = 0;

    // A regular file only: a FIFO or a device is refused without waiting.
    // A host's name must not end in a symbolic link and must lie within its
    // reach (kFileNotFound otherwise, as if it were not there).
    virtual Status openForReading(const std::string& path, std::uint64_t& size, NamedBy namedBy) = 0;
    // kEndOfFile at the end, kReadFailed when the read fails.
    virtual Status read(std::span<std::uint8_t> buffer, std::size_t& count) = 0;

    // A download called `name` (one component, checked by the caller) in
    // `folder`, which is made when missing. The bytes go to a temporary file
    // beside it until complete(). A name already there is refused with
    // kAccessDenied unless the host may replace files.
    virtual Status create(std::string_view folder, std::string_view name) = 0;
    virtual Status write(std::span<const std::uint8_t> bytes) = 0;
    // Flushes and closes the download and gives it its name: a file (or a
    // symbolic link, never followed) of that name is replaced only when the
    // host may replace files (kAccessDenied otherwise).
    virtual Status complete() = 0;

    // Closes the open file; a download not completed is removed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Makes every missing folder of `path` (the download folder the user chose).
    virtual Status makeFolders(std::string_view path) = 0;
};

}  // namespace kov::transfer
