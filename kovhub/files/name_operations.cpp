// Operations on names: delete, rename, create directory levels, and the
// default directory of the server.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/file_status.h"
#include "common/kov_names.h"
#include "kovhub/files/host_names.h"
#include "kovhub/files/operations.h"

namespace kov::hub::operations {
namespace {

using namespace file_status;

using net::modifier::kRemoveDirectory;
// Code 106 carries its path in the argument words themselves, NUL included.
constexpr std::size_t kDefaultDirectoryTextLimit = 80;

// Renames without replacing an existing file; EEXIST when the new name is taken.
int renameWithoutReplacing(const ConfinedName& from, const ConfinedName& to) {
    if (::renameat2(from.folder.get(), from.name.c_str(), to.folder.get(), to.name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL) return errno;
    // A file system without the flag: look first, then rename.
    // The old name is looked at first: a caller that meets EEXIST deletes the
    // new name, which must not happen for a rename that could never succeed.
    struct stat info {};
    if (::fstatat(from.folder.get(), from.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (::fstatat(to.folder.get(), to.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return ::renameat(from.folder.get(), from.name.c_str(), to.folder.get(), to.name.c_str()) == 0 ? 0 : errno;
}

// A place in the share table beside the openers of the named file, held
// while it is deleted or renamed: refused (false) while a create holds the
// file alone, whose opening allows no sharing.
bool shareForNameChange(ShareTable& shares, const ConfinedName& name, std::optional<ShareTable::Lease>& lease) {
    struct stat info {};
    if (::fstatat(name.folder.get(), name.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return true;
    lease = shares.acquire(FileIdentity{info.st_dev, info.st_ino}, ShareMode::Shared);
    return lease.has_value();
}

bool sameName(const ConfinedName& a, const ConfinedName& b) {
    struct stat one {}, other {};
    return a.name == b.name && ::fstat(a.folder.get(), &one) == 0 && ::fstat(b.folder.get(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// A "\" that ends a root ("\" alone, or after a drive "X:") names no level to create.
bool endsRoot(std::string_view levelText) { return levelText.empty() || levelText.back() == ':'; }

}  // namespace

template <>
Status operation<FunctionCode::Delete>(OperationCall& call) {
    Text name, defaultName;
    if (Status status = firstFailure({textArgument(call, 1, name), textArgument(call, 2, defaultName)})) return status;
    logFunctionEvent(call, eventText(name).c_str(), eventText(defaultName).c_str());
    const bool directory = call.modifierBit(kRemoveDirectory);
    ConfinedName path;
    FileErrorKind kind =
        resolveNodeName(call.services, mergedName(name, defaultName, kMergeRoom), LastLink::Keep, path);
    if (!directory) {
        std::optional<ShareTable::Lease> share;
        if (kind != FileErrorKind::None || !shareForNameChange(call.services.shares, path, share) ||
            ::unlinkat(path.folder.get(), path.name.c_str(), 0) != 0)
            return kCannotDelete;
        return kSuccess;
    }
    // A drive's own folder is never removed: the drive would be gone for every node.
    if (kind == FileErrorKind::None && path.driveRoot) return kCannotRemoveDirectory;
    if (kind == FileErrorKind::None && ::unlinkat(path.folder.get(), path.name.c_str(), AT_REMOVEDIR) == 0)
        return kSuccess;
    if (kind == FileErrorKind::None) kind = fileErrorKindFromErrno(errno);
    return kind == FileErrorKind::AccessDenied ? kCannotRemoveDirectory : kFileNotFound;
}

template <>
Status operation<FunctionCode::Rename>(OperationCall& call) {
    Text oldName, defaultName, newName;
    if (Status status = firstFailure(
            {textArgument(call, 1, oldName), textArgument(call, 2, defaultName), textArgument(call, 3, newName)}))
        return status;
    logFunctionEvent(call, eventText(oldName).c_str(), eventText(defaultName).c_str(), eventText(newName).c_str());
    ConfinedName from, to;
    if (resolveNodeName(call.services, mergedName(oldName, defaultName, kMergeRoom), LastLink::Keep, from) !=
            FileErrorKind::None ||
        resolveNodeName(call.services, newName.value_or(std::string_view()), LastLink::Keep, to) !=
            FileErrorKind::None ||
        from.driveRoot || to.driveRoot)
        return kRenameImpossible;
    // Renaming a file onto its own name must not delete it on the way.
    if (sameName(from, to)) return kSuccess;
    std::optional<ShareTable::Lease> fromShare, toShare;
    if (!shareForNameChange(call.services.shares, from, fromShare) ||
        !shareForNameChange(call.services.shares, to, toShare))
        return kRenameImpossible;

    int error = renameWithoutReplacing(from, to);
    if (error == 0) return kSuccess;
    // Only a file that stands in the way is deleted: after any other failure
    // (the old name missing, say) deleting it would lose it for nothing.
    if (error != EEXIST || ::unlinkat(to.folder.get(), to.name.c_str(), 0) != 0) return kRenameImpossible;
    if (::renameat(from.folder.get(), from.name.c_str(), to.folder.get(), to.name.c_str()) != 0)
        return statusForFileError(fileErrorKindFromErrno(errno), kRenameImpossible);
    return kSuccess;
}

template <>
Status operation<FunctionCode::CreateDirectory>(OperationCall& call) {
    Text name, defaultName;
    if (Status status = firstFailure({textArgument(call, 1, name), textArgument(call, 2, defaultName)})) return status;
    logFunctionEvent(call, eventText(name).c_str(), eventText(defaultName).c_str());
    const std::string merged = mergedName(name, defaultName, kMergeRoom);
    // The part after the last "\" names a file and is dropped.
    const std::size_t lastSeparator = merged.rfind('\\');
    if (lastSeparator == std::string::npos) return kSuccess;
    for (std::size_t at = merged.find('\\'); at != std::string::npos && at <= lastSeparator;
         at = merged.find('\\', at + 1)) {
        std::string_view level = std::string_view(merged).substr(0, at);
        if (endsRoot(level)) continue;
        ConfinedName path;
        if (resolveNodeName(call.services, level, LastLink::Keep, path) != FileErrorKind::None)
            return kCannotCreateDirectory;
        if (path.driveRoot) continue;
        if (::mkdirat(path.folder.get(), path.name.c_str(), 0777) != 0 && errno != EEXIST)
            return kCannotCreateDirectory;
    }
    return kSuccess;
}

template <>
Status operation<FunctionCode::SetDefaultDirectory>(OperationCall& call) {
    static_assert(kDefaultDirectoryTextLimit == 4 * net::kMaxArguments);
    char bytes[kDefaultDirectoryTextLimit];
    const auto& words = call.arguments.words();
    for (std::size_t i = 0; i < words.size(); ++i) net::storeWord(reinterpret_cast<std::uint8_t*>(bytes) + 4 * i, words[i]);
    // Up to the NUL, or all 80 bytes when the node sent none.
    const std::string path(bytes, strnlen(bytes, sizeof bytes));
    logFunctionEvent(call, path.c_str());
    ConfinedName host;
    if (resolveNodeName(call.services, path, LastLink::Follow, host) != FileErrorKind::None) return kBadPath;
    UniqueFd folder(openBeneath(host, O_PATH | O_DIRECTORY));
    if (!folder || ::fchdir(folder.get()) != 0) return kBadPath;
    return kSuccess;
}

}  // namespace kov::hub::operations
