// Byte-range locks between the channels of this process, kept as Windows
// keeps them: a lock conflicts with every overlapping lock, whatever the
// channel's access and even on the same channel, and an unlock must name a
// range exactly as it was locked. The host's open-file-description locks
// cannot say that (two read-only opens may both hold a shared lock, and
// one open's locks merge), so the server keeps this table, keyed by the
// file's device and inode, and takes the host locks beside it for other
// processes to see.
//
// A zero-length range locks nothing and always succeeds, as the host would
// read it as "to the end of the file and beyond".
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "common/file_error.h"
#include "common/share_table.h"

namespace kov::hub {

class RangeLockTable {
public:
    // One channel's locks on one file; all of them are given back when it
    // is destroyed, as closing a handle does.
    class Holder {
    public:
        Holder() = default;
        Holder(Holder&& other) noexcept;
        Holder& operator=(Holder&& other) noexcept;
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        ~Holder() { release(); }

        bool attached() const { return table_ != nullptr; }
        // LockViolation when any lock overlaps the range, this holder's included.
        FileErrorKind lock(std::uint64_t start, std::uint64_t count);
        // Other when this holder has no lock of exactly that range.
        FileErrorKind unlock(std::uint64_t start, std::uint64_t count);
        // LockViolation when another holder's lock overlaps the range.
        FileErrorKind checkFree(std::uint64_t start, std::uint64_t count) const;
        void release();

    private:
        friend class RangeLockTable;
        Holder(RangeLockTable* table, FileIdentity file, std::uint64_t id) : table_(table), file_(file), id_(id) {}

        RangeLockTable* table_ = nullptr;
        FileIdentity file_;
        std::uint64_t id_ = 0;
    };

    RangeLockTable() = default;
    RangeLockTable(const RangeLockTable&) = delete;
    RangeLockTable& operator=(const RangeLockTable&) = delete;

    // A holder for a new channel on the file; it holds no lock yet.
    Holder holderFor(FileIdentity file);

    // Locks the table holds now on the file (for tests and diagnostics).
    std::size_t lockCount(FileIdentity file) const;

private:
    struct Lock {
        std::uint64_t holder;
        std::uint64_t start;
        std::uint64_t end;  // one past the last byte
    };
    FileErrorKind lock(const Holder& holder, std::uint64_t start, std::uint64_t count);
    FileErrorKind unlock(const Holder& holder, std::uint64_t start, std::uint64_t count);
    FileErrorKind checkFree(const Holder& holder, std::uint64_t start, std::uint64_t count) const;
    void releaseAll(const Holder& holder);

    mutable std::mutex mutex_;
    std::uint64_t nextHolder_ = 1;
    std::map<FileIdentity, std::vector<Lock>> files_;
};

}  // namespace kov::hub
