#include "kovgc/transfer/transfer_files_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "common/host_path.h"
#include "kovgc/transfer/transfer_status.h"

namespace kov::transfer {

namespace {

bool hasWildcard(std::string_view name) {
    return name.find_first_of("*?%") != std::string_view::npos || name.find("..") != std::string_view::npos;
}

// Tries a few names so that two downloads, or a file of the user's, are never met.
UniqueFd createTemporary(int folder, std::string& name) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".kovgc-download-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return UniqueFd(fd);
        if (errno != EEXIST) break;
    }
    return UniqueFd();
}

}  // namespace

Status PosixTransferFiles::findFirst(std::string_view fileSpecification, std::string& path) {
    batch_.close();
    std::size_t cut = fileSpecification.find_last_of("\\/");
    std::string_view name = cut == std::string_view::npos ? fileSpecification : fileSpecification.substr(cut + 1);
    std::string_view folder = cut == std::string_view::npos ? std::string_view() : fileSpecification.substr(0, cut + 1);
    // "X:name": the folder is the drive's.
    if (cut == std::string_view::npos && fileSpecification.size() >= 2 && fileSpecification[1] == ':') {
        folder = fileSpecification.substr(0, 2);
        name = fileSpecification.substr(2);
    }
    if (!hasWildcard(name)) {
        HostPath resolved;
        if (resolveFileSpecification(drives_, fileSpecification, resolved) != FileErrorKind::None)
            return kFileNotFound;
        path = resolved.path;
        return kSuccess;
    }
    HostPath resolvedFolder;
    if (resolveFileSpecification(drives_, folder.empty() ? std::string_view(".") : folder, resolvedFolder) !=
        FileErrorKind::None)
        return kFileNotFound;
    batchFolder_ = resolvedFolder.path;
    if (batch_.open(batchFolder_, name, false) != FileErrorKind::None) return kFileNotFound;
    return nextOfBatch(path);
}

Status PosixTransferFiles::findNext(std::string& path) {
    if (!batch_.isOpen()) return kFileNotFound;
    return nextOfBatch(path);
}

Status PosixTransferFiles::nextOfBatch(std::string& path) {
    HostEntry entry;
    while (batch_.next(entry)) {
        if (entry.metadata.directory || entry.metadata.system) continue;  // regular files only
        path = joinHostPath(batchFolder_, entry.name);
        return kSuccess;
    }
    batch_.close();
    return kFileNotFound;
}

Status PosixTransferFiles::openForReading(const std::string& path, std::uint64_t& size) {
    close();
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return kFileNotFound;
    size = static_cast<std::uint64_t>(info.st_size);
    file_ = std::move(fd);
    return kSuccess;
}

Status PosixTransferFiles::read(std::span<std::uint8_t> buffer, std::size_t& count) {
    count = 0;
    if (!file_) return kReadFailed;
    long got = readFull(file_.get(), buffer.data(), buffer.size());
    if (got < 0) return kReadFailed;
    if (got == 0) return kEndOfFile;
    count = static_cast<std::size_t>(got);
    return kSuccess;
}

Status PosixTransferFiles::create(std::string_view folder, std::string_view name) {
    close();
    std::string where = folder.empty() ? std::string(".") : std::string(folder);
    // The download folder is made when missing, one level only.
    if (::mkdir(where.c_str(), 0777) != 0 && errno != EEXIST) return kCreateFailed;
    UniqueFd folderFd(::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd) return kCreateFailed;
    std::string temporary;
    UniqueFd fd = createTemporary(folderFd.get(), temporary);
    if (!fd) return kCreateFailed;
    file_ = std::move(fd);
    downloadFolder_ = std::move(folderFd);
    temporaryName_ = std::move(temporary);
    finalName_.assign(name);
    return kSuccess;
}

Status PosixTransferFiles::write(std::span<const std::uint8_t> bytes) {
    if (!file_ || !downloadFolder_) return kWriteIncomplete;
    return writeFull(file_.get(), bytes.data(), bytes.size()) ? kSuccess : kWriteIncomplete;
}

Status PosixTransferFiles::complete() {
    if (!file_ || !downloadFolder_) return kNoFileOpen;
    bool good = ::fsync(file_.get()) == 0;
    good = file_.close() == 0 && good;
    // renameat replaces a symbolic link of that name without following it.
    good = good && ::renameat(downloadFolder_.get(), temporaryName_.c_str(), downloadFolder_.get(),
                              finalName_.c_str()) == 0;
    if (!good) ::unlinkat(downloadFolder_.get(), temporaryName_.c_str(), 0);
    downloadFolder_.reset();
    temporaryName_.clear();
    return good ? kSuccess : kWriteIncomplete;
}

Status PosixTransferFiles::makeFolders(std::string_view path) {
    std::string made;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        made.assign(path.substr(0, end));
        at = end + 1;
        if (made.empty()) continue;  // the root
        if (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST) return kCreateFailed;
    }
    struct stat info {};
    return ::stat(made.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? kSuccess : kCreateFailed;
}

void PosixTransferFiles::close() {
    file_.reset();
    if (downloadFolder_) {
        ::unlinkat(downloadFolder_.get(), temporaryName_.c_str(), 0);
        downloadFolder_.reset();
        temporaryName_.clear();
    }
}

}  // namespace kov::transfer
