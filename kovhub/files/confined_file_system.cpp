/*
 * Implements the host file system interface with the *at calls, each acting on the folder
 * descriptor and leaf name that resolve produced beneath a drive's folder. resolve, openSearch and
 * findFirst hand the drive table and the reserved files to the common confined-path and search
 * helpers. The other calls report through result: 0 on success, else errno.
 */
#include "kovhub/files/confined_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/descriptor_budget.h"
#include "common/host_file_info.h"

namespace kov::hub {
namespace {

// Reads errno, so it must run straight after the system call whose failure it reports.
int result(bool done) { return done ? 0 : errno; }

}  // namespace

FileErrorKind ConfinedFileSystem::resolve(std::string_view name, LastLink lastLink, ConfinedName& resolved) {
    return resolveConfined(drives_, name, lastLink, resolved, reserved_);
}

int ConfinedFileSystem::open(const ConfinedName& name, int flags, unsigned mode, UniqueFd& file) {
    // The file is reset whether or not the open succeeds, so a failed open leaves it holding no
    // descriptor.
    file.reset(withinDescriptorBudget(openBeneath(name, flags, mode)));
    return result(static_cast<bool>(file));
}

int ConfinedFileSystem::rename(const ConfinedName& from, const ConfinedName& to, bool replace) {
    const int oldFolder = from.folder.get(), newFolder = to.folder.get();
    if (replace) return result(::renameat(oldFolder, from.name.c_str(), newFolder, to.name.c_str()) == 0);
    // RENAME_NOREPLACE makes the kernel itself refuse a taken new name with EEXIST, with no gap
    // between the check and the rename.
    if (::renameat2(oldFolder, from.name.c_str(), newFolder, to.name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only EINVAL is taken to mean the flag is not supported; any other error is the answer.
    if (errno != EINVAL) return errno;
    // A file system without the flag: look first, then rename. The old name
    // is looked at first: a caller that meets EEXIST deletes the new name,
    // which must not happen for a rename that could never succeed.
    struct stat info {};
    if (::fstatat(oldFolder, from.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    // The new name is looked at without following a link, so a link there counts as taken even
    // when it points nowhere.
    if (::fstatat(newFolder, to.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return result(::renameat(oldFolder, from.name.c_str(), newFolder, to.name.c_str()) == 0);
}

int ConfinedFileSystem::remove(const ConfinedName& name, bool folder) {
    // With AT_REMOVEDIR, unlinkat removes a folder and fails when the folder is not empty.
    return result(::unlinkat(name.folder.get(), name.name.c_str(), folder ? AT_REMOVEDIR : 0) == 0);
}

int ConfinedFileSystem::makeDirectory(const ConfinedName& name) {
    return result(::mkdirat(name.folder.get(), name.name.c_str(), 0777) == 0);
}

int ConfinedFileSystem::enterFolder(const ConfinedName& name) {
    // O_PATH opens the folder only as a handle for fchdir; the handle closes on return while the
    // process stays in the folder.
    UniqueFd folder(openBeneath(name, O_PATH | O_DIRECTORY));
    return result(folder && ::fchdir(folder.get()) == 0);
}

std::optional<FileIdentity> ConfinedFileSystem::identify(const ConfinedName& name) {
    struct stat info {};
    // The identity is the name's own device and inode, so a link is keyed as the link and not as
    // its target.
    if (::fstatat(name.folder.get(), name.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

FileErrorKind ConfinedFileSystem::metadata(const ConfinedName& name, FileMetadata& metadata) {
    return readFileMetadataAt(name.folder.get(), name.name, metadata);
}

Status ConfinedFileSystem::openSearch(SearchContext& context, std::string_view path,
                                      std::optional<std::string_view> defaultName, std::uint32_t flags) {
    return context.open(drives_, path, defaultName, flags, reserved_);
}

Status ConfinedFileSystem::findFirst(std::string_view name, SearchEntry& entry) {
    return findFirstEntry(drives_, name, entry, reserved_);
}

}  // namespace kov::hub
