/*
 * Keeps the share modes of one process. acquire checks and records a holder under the mutex and
 * hands out a Lease. The lease's release, or its destructor, calls back into ShareTable::release
 * to undo that count. An entry stays in files_ only while it has at least one holder.
 */
#include "common/share_table.h"

#include <sys/stat.h>

#include <utility>

namespace kov {

std::optional<FileIdentity> identityOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

ShareTable::Lease::Lease(Lease&& other) noexcept
    : table_(std::exchange(other.table_, nullptr)), file_(other.file_), mode_(other.mode_) {}

ShareTable::Lease& ShareTable::Lease::operator=(Lease&& other) noexcept {
    if (this != &other) {
        // The lease being overwritten gives up its own place before it takes the other's.
        release();
        table_ = std::exchange(other.table_, nullptr);
        file_ = other.file_;
        mode_ = other.mode_;
    }
    return *this;
}

void ShareTable::Lease::release() {
    // exchange clears table_ before the call, so a second release or the destructor does nothing.
    if (ShareTable* table = std::exchange(table_, nullptr)) table->release(file_, mode_);
}

std::optional<ShareTable::Lease> ShareTable::acquire(FileIdentity file, ShareMode mode) {
    std::lock_guard lock(mutex_);
    Holders& holders = files_[file];  // a new entry is never a conflict
    // For example, with two shared holders another Shared open is granted (shared becomes 3), but
    // an Exclusive one is refused.
    if (holders.exclusive || (mode == ShareMode::Exclusive && holders.shared > 0)) return std::nullopt;
    if (mode == ShareMode::Exclusive)
        holders.exclusive = true;
    else
        ++holders.shared;
    return Lease(this, file, mode);
}

std::size_t ShareTable::openCount(FileIdentity file) const {
    std::lock_guard lock(mutex_);
    auto found = files_.find(file);
    if (found == files_.end()) return 0;
    return found->second.shared + (found->second.exclusive ? 1 : 0);
}

void ShareTable::release(FileIdentity file, ShareMode mode) {
    std::lock_guard lock(mutex_);
    auto found = files_.find(file);
    if (found == files_.end()) return;
    if (mode == ShareMode::Exclusive)
        found->second.exclusive = false;
    else if (found->second.shared > 0)
        --found->second.shared;
    // Erasing empty entries keeps the map from growing with every file that was ever opened.
    if (!found->second.exclusive && found->second.shared == 0) files_.erase(found);
}

ShareTable& processShareTable() {
    // A function-local static is built on first use, and its initialisation is thread-safe.
    static ShareTable table;
    return table;
}

}  // namespace kov
