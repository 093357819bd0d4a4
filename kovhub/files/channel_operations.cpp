// Channels: open an existing file ("Lookup"), create one, close, and the
// name of a channel's file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/attribute_list.h"
#include "common/file_status.h"
#include "common/host_file_info.h"
#include "common/kov_names.h"
#include "kovhub/files/host_files.h"
#include "kovhub/files/host_names.h"
#include "kovhub/files/operations.h"

namespace kov::hub::operations {
namespace {

using namespace file_status;

using net::modifier::kDeleteAfterClose;
using net::modifier::kReadOnly;

std::unique_ptr<Channel> channelOf(const FileServices& services, OpenedFile&& opened, const ConfinedName& path,
                                   ShareMode mode, bool readable, bool writable) {
    auto channel = std::make_unique<Channel>();
    channel->share = std::move(opened.share);
    channel->locks = services.ranges.holderFor(opened.identity);
    channel->file = std::move(opened.file);
    channel->identity = opened.identity;
    channel->shareMode = mode;
    channel->hostPath = path.hostPath;
    channel->readable = readable;
    channel->writable = writable;
    return channel;
}

// Deletes the file a channel had open, by its name resolved again beneath
// its drive: the name may lead elsewhere by now.
FileErrorKind deleteByHostPath(const FileServices& services, const std::string& hostPath) {
    std::optional<std::string> name = services.drives.driveForm(hostPath);
    ConfinedName resolved;
    FileErrorKind kind = name ? resolveNodeName(services, *name, LastLink::Keep, resolved) : FileErrorKind::BadPath;
    if (kind != FileErrorKind::None) return kind;
    return fileErrorKindFromErrno(services.disk.remove(resolved, false));
}

// Opens `path` through `attempt`. When the open meets a sharing violation
// and the channel's own earlier file is the same file, the earlier file's
// place in the share table is given up and the open tried again: a node may
// open again, or create, the file it holds. Whatever the new open's outcome,
// a failed open leaves the channel as it was: the earlier file takes its
// place back. Only a create of another connection slipping in between could
// take that place; the earlier file is then closed, as its share is gone.
template <typename Attempt>
FileErrorKind openOnChannel(OperationCall& call, std::uint32_t number, const ConfinedName& path, Attempt attempt) {
    FileErrorKind kind = attempt();
    Channel* earlier = nullptr;
    if (kind != FileErrorKind::SharingViolation || call.connection.channels.find(number, earlier) != kSuccess)
        return kind;
    if (call.services.disk.identify(path) != std::optional<FileIdentity>(earlier->identity)) return kind;

    std::unique_ptr<Channel> held = call.connection.channels.take(number);
    held->share.release();
    kind = attempt();
    if (kind == FileErrorKind::None) return kind;  // the earlier file closes here
    if (std::optional<ShareTable::Lease> lease = call.services.shares.acquire(held->identity, held->shareMode)) {
        held->share = std::move(*lease);
        call.connection.channels.install(number, std::move(held));
    }
    return kind;
}

struct ChannelOpen {
    std::uint32_t number = 0;
    ConfinedName path;
    FileErrorKind kind = FileErrorKind::None;  // of resolving the name
};

// What opens and creates do alike: log the event, check the number and
// resolve the merged name. The slot keeps its file until the new open has
// succeeded: a failed open leaves the channel as it was.
Status prepareChannelOpen(OperationCall& call, const Text& name, const Text& defaultName, ChannelOpen& open) {
    open.number = call.word(1);
    logFunctionEvent(call, static_cast<int>(open.number), eventText(name).c_str(), eventText(defaultName).c_str());
    if (Status status = ChannelTable::checkNumber(open.number)) return status;
    open.kind = resolveNodeName(call.services, mergedName(name, defaultName, kChannelMergeRoom), LastLink::Follow,
                                open.path);
    return kSuccess;
}

}  // namespace

template <>
Status operation<FunctionCode::Lookup>(OperationCall& call) {
    Text name, defaultName;
    Output length, attributes;
    if (Status status = firstFailure({textArgument(call, 2, name), textArgument(call, 3, defaultName),
                                      outputArgument(call, 4, length), outputArgument(call, 5, attributes)}))
        return status;
    ChannelOpen open;
    if (Status status = prepareChannelOpen(call, name, defaultName, open))
        return status;
    const bool readOnly = call.modifierBit(kReadOnly);
    OpenedFile opened;
    if (open.kind == FileErrorKind::None)
        open.kind = openOnChannel(call, open.number, open.path,
                                  [&] { return openSharedFile(call.services.disk, call.services.shares, open.path, readOnly, opened); });
    if (open.kind != FileErrorKind::None) return statusForFileError(open.kind, kFileNotFound);

    if (attributes) {
        FileMetadata metadata;
        if (call.services.disk.metadata(open.path, metadata) == FileErrorKind::None)
            writeAttributeList(limited(attributes, call.word(6)), metadata, 0);
    }
    if (length) storeWord(length, static_cast<std::uint32_t>(opened.size));
    call.connection.channels.install(
        open.number, channelOf(call.services, std::move(opened), open.path, ShareMode::Shared, true, !readOnly));
    return kSuccess;
}

template <>
Status operation<FunctionCode::Create>(OperationCall& call) {
    Text name, defaultName;
    if (Status status = firstFailure({textArgument(call, 2, name), textArgument(call, 3, defaultName)}))
        return status;
    ChannelOpen open;
    if (Status status = prepareChannelOpen(call, name, defaultName, open))
        return status;
    OpenedFile opened;
    if (open.kind == FileErrorKind::None)
        open.kind = openOnChannel(call, open.number, open.path,
                                  [&] { return createExclusiveFile(call.services.disk, call.services.shares, open.path, opened); });
    if (open.kind != FileErrorKind::None) return statusForFileError(open.kind, kCreateFailed);
    call.connection.channels.install(
        open.number, channelOf(call.services, std::move(opened), open.path, ShareMode::Exclusive, false, true));
    return kSuccess;
}

template <>
Status operation<FunctionCode::CloseChannel>(OperationCall& call) {
    const std::uint32_t number = call.word(1);
    const std::uint32_t newLength = call.word(2);
    logFunctionEvent(call, static_cast<int>(number));
    Channel* open = nullptr;
    if (Status status = call.connection.channels.find(number, open)) return status;
    // The slot is empty from here on, whatever fails below.
    std::unique_ptr<Channel> channel = call.connection.channels.take(number);

    FileErrorKind lengthFailure = FileErrorKind::None;
    if (newLength != 0) {
        if (!channel->writable)
            lengthFailure = FileErrorKind::AccessDenied;
        else if (::ftruncate(channel->file.get(), newLength) != 0)
            lengthFailure = fileErrorKindFromErrno(errno);
    }
    const std::string hostPath = channel->hostPath;
    FileErrorKind closeFailure = fileErrorKindFromErrno(channel->file.close());
    channel.reset();  // gives back its place in the share table

    FileErrorKind deleteFailure = FileErrorKind::None;
    if (call.modifierBit(kDeleteAfterClose)) deleteFailure = deleteByHostPath(call.services, hostPath);

    if (closeFailure != FileErrorKind::None) return statusForFileError(closeFailure, kCreateFailed);
    if (lengthFailure != FileErrorKind::None) return statusForFileError(lengthFailure, kCreateFailed);
    return statusForFileError(deleteFailure, kCannotDelete);
}

template <>
Status operation<FunctionCode::ChannelName>(OperationCall& call) {
    Output name;
    if (Status status = outputArgument(call, 2, name)) return status;
    const std::uint32_t number = call.word(1);
    logFunctionEvent(call, static_cast<int>(number));
    Channel* channel = nullptr;
    if (Status status = call.connection.channels.find(number, channel)) return status;
    if (name) storeText(*name, nodeFormOf(call.services.drives, channel->hostPath));
    return kSuccess;
}

}  // namespace kov::hub::operations
