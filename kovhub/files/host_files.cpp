#include "kovhub/files/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/descriptor_budget.h"

namespace kov::hub {
namespace {

// O_NONBLOCK keeps the open itself from waiting on a pipe; it has no effect
// on the regular files that are kept.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

FileErrorKind openRegular(const ConfinedName& name, int flags, UniqueFd& file) {
    file.reset(withinDescriptorBudget(openBeneath(name, flags | kOpenFlags, 0666)));
    if (!file) return fileErrorKindFromErrno(errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return fileErrorKindFromErrno(errno);
    if (!S_ISREG(info.st_mode)) {
        file.reset();
        return FileErrorKind::AccessDenied;
    }
    return FileErrorKind::None;
}

FileErrorKind enterShareTable(ShareTable& shares, const UniqueFd& file, ShareMode mode, OpenedFile& opened) {
    std::optional<FileIdentity> identity = identityOf(file.get());
    if (!identity) return fileErrorKindFromErrno(errno);
    std::optional<ShareTable::Lease> lease = shares.acquire(*identity, mode);
    if (!lease) return FileErrorKind::SharingViolation;
    opened.share = std::move(*lease);
    return FileErrorKind::None;
}

}  // namespace

FileErrorKind openSharedFile(ShareTable& shares, const ConfinedName& path, bool readOnly, OpenedFile& opened) {
    UniqueFd file;
    if (FileErrorKind kind = openRegular(path, readOnly ? O_RDONLY : O_RDWR, file); kind != FileErrorKind::None)
        return kind;
    if (FileErrorKind kind = enterShareTable(shares, file, ShareMode::Shared, opened); kind != FileErrorKind::None)
        return kind;
    opened.file = std::move(file);
    return FileErrorKind::None;
}

FileErrorKind createExclusiveFile(ShareTable& shares, const ConfinedName& path, OpenedFile& opened) {
    UniqueFd file;
    if (FileErrorKind kind = openRegular(path, O_WRONLY | O_CREAT, file); kind != FileErrorKind::None) return kind;
    if (FileErrorKind kind = enterShareTable(shares, file, ShareMode::Exclusive, opened); kind != FileErrorKind::None)
        return kind;
    if (::ftruncate(file.get(), 0) != 0) {
        int error = errno;
        opened.share.release();
        return fileErrorKindFromErrno(error);
    }
    opened.file = std::move(file);
    return FileErrorKind::None;
}

long readAt(int fd, std::span<std::uint8_t> into, std::uint64_t position) {
    std::size_t done = 0;
    while (done < into.size()) {
        ssize_t count = ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(position + done));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return done > 0 ? static_cast<long>(done) : -1;
        if (count == 0) break;
        done += static_cast<std::size_t>(count);
    }
    return static_cast<long>(done);
}

bool writeAt(int fd, std::span<const std::uint8_t> from, std::uint64_t position) {
    std::size_t done = 0;
    while (done < from.size()) {
        ssize_t count = ::pwrite(fd, from.data() + done, from.size() - done, static_cast<off_t>(position + done));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace kov::hub
