/*
 * Keeps the lock table as one mutex-guarded map from a file's identity to its locks, each tagged
 * with the id of the holder that took it. holderFor hands out holders with fresh ids. Each holder
 * passes its requests to the table with its own file and id. release, which the destructor and
 * move assignment also run, gives back every lock of the holder at once. A file whose last lock
 * goes is erased from the map, so the map holds only files with locks.
 */
#include "kovhub/files/range_lock_table.h"

#include <algorithm>
#include <utility>

namespace kov::hub {
namespace {

// Ranges are at most 32-bit starts and counts from the wire, so their ends
// fit; the bound keeps a caller's larger values from wrapping.
constexpr std::uint64_t kLargestEnd = std::uint64_t{1} << 62;

// Subtracts instead of adding so the test itself cannot wrap: start 2^62 with count 1 is refused,
// start 0 with count 2^62 passes.
bool fits(std::uint64_t start, std::uint64_t count) { return start <= kLargestEnd && count <= kLargestEnd - start; }

}  // namespace

// The moved-from holder loses its table, so its destructor gives back nothing; its locks stay in
// the table under the same id, now owned here.
RangeLockTable::Holder::Holder(Holder&& other) noexcept
    : table_(std::exchange(other.table_, nullptr)), file_(other.file_), id_(other.id_) {}

RangeLockTable::Holder& RangeLockTable::Holder::operator=(Holder&& other) noexcept {
    if (this != &other) {
        // This holder's own locks are given back first, before it takes over another holder's id.
        release();
        table_ = std::exchange(other.table_, nullptr);
        file_ = other.file_;
        id_ = other.id_;
    }
    return *this;
}

FileErrorKind RangeLockTable::Holder::lock(std::uint64_t start, std::uint64_t count) {
    return table_ != nullptr ? table_->lock(*this, start, count) : FileErrorKind::InvalidFile;
}

FileErrorKind RangeLockTable::Holder::unlock(std::uint64_t start, std::uint64_t count) {
    return table_ != nullptr ? table_->unlock(*this, start, count) : FileErrorKind::InvalidFile;
}

FileErrorKind RangeLockTable::Holder::checkFree(std::uint64_t start, std::uint64_t count) const {
    return table_ != nullptr ? table_->checkFree(*this, start, count) : FileErrorKind::None;
}

void RangeLockTable::Holder::release() {
    if (RangeLockTable* table = table_) {
        table->releaseAll(*this);
        table_ = nullptr;
    }
}

RangeLockTable::Holder RangeLockTable::holderFor(FileIdentity file) {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and only grow under the mutex, so two holders of one table never share an id.
    return Holder(this, file, nextHolder_++);
}

std::size_t RangeLockTable::lockCount(FileIdentity file) const {
    std::lock_guard lock(mutex_);
    auto found = files_.find(file);
    return found == files_.end() ? 0 : found->second.size();
}

FileErrorKind RangeLockTable::lock(const Holder& holder, std::uint64_t start, std::uint64_t count) {
    if (count == 0) return FileErrorKind::None;
    if (!fits(start, count)) return FileErrorKind::Other;
    const std::uint64_t end = start + count;
    std::lock_guard guard(mutex_);
    // operator[] may add an empty list, but this function only returns after it when there is a
    // conflict (so the list has a lock) or after the push, so no empty list stays.
    std::vector<Lock>& locks = files_[holder.file_];
    for (const Lock& held : locks)
        if (held.start < end && start < held.end) return FileErrorKind::LockViolation;
    locks.push_back(Lock{holder.id_, start, end});
    return FileErrorKind::None;
}

FileErrorKind RangeLockTable::unlock(const Holder& holder, std::uint64_t start, std::uint64_t count) {
    if (count == 0) return FileErrorKind::None;
    std::lock_guard guard(mutex_);
    auto found = files_.find(holder.file_);
    if (found == files_.end()) return FileErrorKind::Other;
    std::vector<Lock>& locks = found->second;
    auto exact = std::find_if(locks.begin(), locks.end(), [&](const Lock& held) {
        // A lock on [0,20) is not undone by unlocking [0,10), nor by another holder naming the
        // same range.
        return held.holder == holder.id_ && held.start == start && held.end - held.start == count;
    });
    if (exact == locks.end()) return FileErrorKind::Other;
    locks.erase(exact);
    if (locks.empty()) files_.erase(found);
    return FileErrorKind::None;
}

FileErrorKind RangeLockTable::checkFree(const Holder& holder, std::uint64_t start, std::uint64_t count) const {
    if (count == 0 || !fits(start, count)) return FileErrorKind::None;
    const std::uint64_t end = start + count;
    std::lock_guard guard(mutex_);
    auto found = files_.find(holder.file_);
    if (found == files_.end()) return FileErrorKind::None;
    for (const Lock& held : found->second)
        if (held.holder != holder.id_ && held.start < end && start < held.end) return FileErrorKind::LockViolation;
    return FileErrorKind::None;
}

void RangeLockTable::releaseAll(const Holder& holder) {
    std::lock_guard guard(mutex_);
    auto found = files_.find(holder.file_);
    if (found == files_.end()) return;
    std::erase_if(found->second, [&](const Lock& held) { return held.holder == holder.id_; });
    if (found->second.empty()) files_.erase(found);
}

}  // namespace kov::hub
