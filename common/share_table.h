// Share modes between the opens of one process, as Windows keeps them: an
// open without sharing conflicts with every other open of the same file and
// every open conflicts with one that holds the file without sharing. The
// host has no such modes, so the file server keeps this table, keyed by the
// file's device and inode, and asks it before it uses a new open.
//
// A file that is to be created or truncated without sharing should be
// opened without O_TRUNC, entered here, and only then truncated, so that a
// refused create leaves the other opener's data alone.
#pragma once

#include <sys/types.h>

#include <compare>
#include <map>
#include <mutex>
#include <optional>

namespace kov {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// The identity of an open file; nullopt when fstat fails.
std::optional<FileIdentity> identityOf(int fd);

enum class ShareMode { Shared, Exclusive };

class ShareTable {
public:
    // Holds one open's place in the table until it is destroyed.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { release(); }

        bool held() const { return table_ != nullptr; }
        void release();

    private:
        friend class ShareTable;
        Lease(ShareTable* table, FileIdentity file, ShareMode mode) : table_(table), file_(file), mode_(mode) {}

        ShareTable* table_ = nullptr;
        FileIdentity file_;
        ShareMode mode_ = ShareMode::Shared;
    };

    ShareTable() = default;
    ShareTable(const ShareTable&) = delete;
    ShareTable& operator=(const ShareTable&) = delete;

    // A lease for the open, or nullopt when it conflicts (a sharing violation).
    std::optional<Lease> acquire(FileIdentity file, ShareMode mode);

    // Opens the table holds now (for tests and diagnostics).
    std::size_t openCount(FileIdentity file) const;

private:
    struct Holders {
        std::size_t shared = 0;
        bool exclusive = false;
    };
    void release(FileIdentity file, ShareMode mode);

    mutable std::mutex mutex_;
    std::map<FileIdentity, Holders> files_;
};

// The process's table. Leases taken from it must end before the process does.
ShareTable& processShareTable();

}  // namespace kov
