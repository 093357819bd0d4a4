// Operations on names: delete, rename, create directory levels, and the
// default directory of the server.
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

// A place in the share table beside the openers of the named file, held
// while it is deleted or renamed: refused (false) while a create holds the
// file alone, whose opening allows no sharing.
bool shareForNameChange(const FileServices& services, const ConfinedName& name,
                        std::optional<ShareTable::Lease>& lease) {
    std::optional<FileIdentity> identity = services.disk.identify(name);
    if (!identity) return true;
    lease = services.shares.acquire(*identity, ShareMode::Shared);
    return lease.has_value();
}

// The same name in the same folder: their descriptors are already open.
bool sameName(const ConfinedName& a, const ConfinedName& b) {
    if (a.name != b.name) return false;
    std::optional<FileIdentity> one = identityOf(a.folder.get()), other = identityOf(b.folder.get());
    return one && other && *one == *other;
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
        if (kind != FileErrorKind::None || !shareForNameChange(call.services, path, share) ||
            call.services.disk.remove(path, false) != 0)
            return kCannotDelete;
        return kSuccess;
    }
    // A drive's own folder is never removed: the drive would be gone for every node.
    if (kind == FileErrorKind::None && path.driveRoot) return kCannotRemoveDirectory;
    if (kind == FileErrorKind::None) kind = fileErrorKindFromErrno(call.services.disk.remove(path, true));
    if (kind == FileErrorKind::None) return kSuccess;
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
    if (!shareForNameChange(call.services, from, fromShare) || !shareForNameChange(call.services, to, toShare))
        return kRenameImpossible;

    int error = call.services.disk.rename(from, to, false);
    if (error == 0) return kSuccess;
    // Only a file that stands in the way is deleted: after any other failure
    // (the old name missing, say) deleting it would lose it for nothing.
    if (error != EEXIST || call.services.disk.remove(to, false) != 0) return kRenameImpossible;
    return statusForFileError(fileErrorKindFromErrno(call.services.disk.rename(from, to, true)), kRenameImpossible);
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
        if (int error = call.services.disk.makeDirectory(path); error != 0 && error != EEXIST)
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
    return call.services.disk.enterFolder(host) == 0 ? kSuccess : kBadPath;
}

}  // namespace kov::hub::operations
