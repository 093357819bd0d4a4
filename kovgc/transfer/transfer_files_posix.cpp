/*
 * Resolves host file requests through the drive table and keeps host-named reads inside the reach
 * folder. findFirst either resolves a single name or opens a listing (batch_) that findNext and
 * nextOfBatch step through, passing over folders and system entries. One descriptor, file_, serves
 * both directions, and opening either kind first closes the other. create opens the download
 * folder and a temporary file in it, write appends to that file, complete syncs it and renames it
 * to finalName_, and close removes a temporary file that was never completed.
 */
#include "kovgc/transfer/transfer_files_posix.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "common/host_path.h"
#include "kovgc/transfer/transfer_status.h"

namespace kov::transfer {

namespace {

// The path with every link resolved; nullopt when it cannot be had.
std::optional<std::string> canonical(const std::string& path) {
    // realpath fails on a missing component as well as on a loop or a denied search, and each of
    // these gives nullopt.
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
    return std::string(resolved);
}

// `path` relative to `folder` (both canonical) when it lies beneath it.
std::optional<std::string> relativeBeneath(const std::string& folder, const std::string& path) {
    if (folder == "/") return path.size() > 1 ? std::optional(path.substr(1)) : std::nullopt;
    // The separator check keeps "/data2/x" from counting as beneath "/data". The folder itself
    // gives nullopt, so the result is never empty. Example: "/data" and "/data/in/a" give "in/a".
    if (path.size() <= folder.size() + 1 || !path.starts_with(folder) || path[folder.size()] != '/')
        return std::nullopt;
    return path.substr(folder.size() + 1);
}

// Opens `relative` beneath `folder`: the kernel refuses ".." above it, an
// absolute name and a link that leads out of it, whatever changes meanwhile.
UniqueFd openBeneath(const std::string& folder, const std::string& relative, int flags) {
    UniqueFd base(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!base) return UniqueFd();
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    // RESOLVE_BENEATH makes any step out of base fail, whether by "..", an absolute name or a
    // symbolic link, instead of resolving it.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, base.get(), relative.c_str(), &how, sizeof how);
    return UniqueFd(fd < 0 ? -1 : static_cast<int>(fd));
}

bool nameTaken(int folder, const std::string& name) {
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW counts a dangling symbolic link as a taken name. Any failure, a denied
    // search included, reads as free.
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// Tries a few names so that two downloads, or a file of the user's, are never met.
UniqueFd createTemporary(int folder, std::string& name) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".kovgc-download-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        // O_EXCL with O_NOFOLLOW fails on any existing entry, a link included, rather than reusing
        // it.
        int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return UniqueFd(fd);
        // Only a name clash is retried, for up to 100 names; any other error ends the search.
        if (errno != EEXIST) break;
    }
    return UniqueFd();
}

}  // namespace

Status PosixTransferFiles::findFirst(std::string_view requestedName, std::string& path) {
    batch_.close();
    // Only slashes are cut here, and a drive prefix is handled below. Example: "A:\DATA\*.TXT"
    // gives folder "A:\DATA\" and name "*.TXT".
    std::size_t cut = requestedName.find_last_of("\\/");
    std::string_view name = cut == std::string_view::npos ? requestedName : requestedName.substr(cut + 1);
    std::string_view folder = cut == std::string_view::npos ? std::string_view() : requestedName.substr(0, cut + 1);
    // "X:name": the folder is the drive's.
    if (cut == std::string_view::npos && requestedName.size() >= 2 && requestedName[1] == ':') {
        folder = requestedName.substr(0, 2);
        name = requestedName.substr(2);
    }
    if (!isBatchName(requestedName)) {
        HostPath resolved;
        if (resolveFileSpecification(drives_, requestedName, resolved) != FileErrorKind::None)
            return kFileNotFound;
        const std::size_t slash = resolved.path.find_last_of('/');
        // A file directly under the root has its slash at 0, so its folder is "/". The name is
        // returned without checking that it exists.
        if (!folderWithinReach(slash == 0 ? std::string("/") : resolved.path.substr(0, slash))) return kAccessDenied;
        path = resolved.path;
        return kSuccess;
    }
    HostPath resolvedFolder;
    // A batch with no folder part is searched in ".".
    if (resolveFileSpecification(drives_, folder.empty() ? std::string_view(".") : folder, resolvedFolder) !=
        FileErrorKind::None)
        return kFileNotFound;
    if (!folderWithinReach(resolvedFolder.path)) return kAccessDenied;
    batchFolder_ = resolvedFolder.path;
    if (batch_.open(batchFolder_, name, false) != FileErrorKind::None) return kFileNotFound;
    // The first match is fetched at once, so an empty batch answers kFileNotFound here.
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
    // The listing is closed at its end, so later findNext calls keep answering kFileNotFound.
    batch_.close();
    return kFileNotFound;
}

bool PosixTransferFiles::folderWithinReach(const std::string& folder) const {
    if (reach_.readFolder.empty()) return true;
    const std::optional<std::string> readFolder = canonical(reach_.readFolder);
    const std::optional<std::string> asked = canonical(folder);
    // Both sides are resolved again on each call, and either failing puts the folder out of reach.
    // Example: "/srv/up" reaches "/srv/up/a" but not "/srv/upper".
    return readFolder && asked && (*asked == *readFolder || relativeBeneath(*readFolder, *asked));
}

UniqueFd PosixTransferFiles::openHostNamed(const std::string& path) const {
    // O_NONBLOCK: opening a FIFO or some devices would otherwise wait for a
    // writer, holding the window; what is no regular file is refused after.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    if (reach_.readFolder.empty()) return UniqueFd(::open(path.c_str(), kFlags));
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return UniqueFd();
    const std::optional<std::string> readFolder = canonical(reach_.readFolder);
    // Only the folder is canonicalized. The last component keeps its own name, so a link there is
    // refused by O_NOFOLLOW rather than resolved.
    const std::optional<std::string> folder = canonical(slash == 0 ? std::string("/") : path.substr(0, slash));
    if (!readFolder || !folder) return UniqueFd();
    const std::string inFolder = (*folder == "/" ? std::string() : *folder) + path.substr(slash);
    const std::optional<std::string> relative = relativeBeneath(*readFolder, inFolder);
    if (!relative) return UniqueFd();
    // openat2 repeats the check in the kernel, so a link swapped in after canonical() still cannot
    // lead out.
    return openBeneath(*readFolder, *relative, kFlags);
}

Status PosixTransferFiles::openForReading(const std::string& path, std::uint64_t& size, NamedBy namedBy) {
    // A download that was not completed is removed here.
    close();
    UniqueFd fd = namedBy == NamedBy::Host ? openHostNamed(path)
                                           : UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    // A device, FIFO or folder is refused only after the open and is reported as not found.
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return kFileNotFound;
    // Reads of a regular file wait as they always do.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    // Clearing O_NONBLOCK makes the reads that follow block as usual. If this fails, the
    // descriptor is dropped and nothing stays open.
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return kFileNotFound;
    size = static_cast<std::uint64_t>(info.st_size);
    file_ = std::move(fd);
    return kSuccess;
}

Status PosixTransferFiles::read(std::span<std::uint8_t> buffer, std::size_t& count) {
    count = 0;
    if (!file_) return kReadFailed;
    long got = readFull(file_.get(), buffer.data(), buffer.size());
    if (got < 0) return kReadFailed;
    // Zero bytes means the end of the file. In both failure cases count stays 0.
    if (got == 0) return kEndOfFile;
    count = static_cast<std::size_t>(got);
    return kSuccess;
}

Status PosixTransferFiles::create(std::string_view folder, std::string_view name) {
    close();
    // Downloads never land in the current directory: the caller always names the folder.
    if (folder.empty()) return kCreateFailed;
    const std::string where(folder);
    // The download folder is made when missing, one level only.
    if (::mkdir(where.c_str(), 0777) != 0 && errno != EEXIST) return kCreateFailed;
    // The held folder descriptor anchors the check, the temporary file and the final rename in the
    // same directory.
    UniqueFd folderFd(::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd) return kCreateFailed;
    // This check only saves writing a download that would be refused. complete repeats it
    // atomically with RENAME_NOREPLACE.
    if (!reach_.mayReplace && nameTaken(folderFd.get(), std::string(name))) return kAccessDenied;
    std::string temporary;
    UniqueFd fd = createTemporary(folderFd.get(), temporary);
    if (!fd) return kCreateFailed;
    // State is stored only after every step has succeeded, so a failure leaves nothing open.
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
    // The sync runs before the rename, and a failed sync or close fails the completion even though
    // the file is closed.
    bool good = ::fsync(file_.get()) == 0;
    good = file_.close() == 0 && good;
    // A rename replaces a symbolic link of that name without following it;
    // without leave to replace, a name taken meanwhile stays as it is.
    bool taken = false;
    if (good) {
        const unsigned how = reach_.mayReplace ? 0 : RENAME_NOREPLACE;
        good = ::renameat2(downloadFolder_.get(), temporaryName_.c_str(), downloadFolder_.get(),
                           finalName_.c_str(), how) == 0;
        // errno is read straight after renameat2, before any other call can change it.
        taken = !good && errno == EEXIST;
    }
    // On any failure the temporary file is unlinked, so no partial file is left under either name.
    if (!good) ::unlinkat(downloadFolder_.get(), temporaryName_.c_str(), 0);
    downloadFolder_.reset();
    temporaryName_.clear();
    if (taken) return kAccessDenied;
    return good ? kSuccess : kWriteIncomplete;
}

Status PosixTransferFiles::makeFolders(std::string_view path) {
    std::string made;
    std::size_t at = 0;
    // The loop runs once past the last slash so that the whole path is made. Example: "/x/y" skips
    // the empty root prefix, then makes "/x" and "/x/y".
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        made.assign(path.substr(0, end));
        at = end + 1;
        if (made.empty()) continue;  // the root
        if (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST) return kCreateFailed;
    }
    struct stat info {};
    // An empty path leaves made empty, so stat fails and the result is kCreateFailed.
    return ::stat(made.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? kSuccess : kCreateFailed;
}

void PosixTransferFiles::close() {
    file_.reset();
    // A download folder still held means complete has not run, so its temporary file is removed.
    if (downloadFolder_) {
        ::unlinkat(downloadFolder_.get(), temporaryName_.c_str(), 0);
        downloadFolder_.reset();
        temporaryName_.clear();
    }
}

}  // namespace kov::transfer
