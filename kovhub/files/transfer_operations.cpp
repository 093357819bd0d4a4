// Reads and writes of blocks (unit 512 bytes) and bytes (unit 1 byte), seek,
// and byte-range locks on open channels.
#include <sys/stat.h>

#include <cerrno>
#include <limits>

#include "common/file_status.h"
#include "common/range_lock.h"
#include "kovhub/files/host_files.h"
#include "kovhub/files/operations.h"

namespace kov::hub::operations {
namespace {

using namespace file_status;

using net::modifier::kAtCurrentPosition;
constexpr std::uint64_t kBlockUnit = 512;
constexpr std::uint64_t kByteUnit = 1;
// Reads of more than this leave their bytes in the file when the reply can
// send them from there; smaller ones go out in one gathered send anyway.
constexpr std::size_t kFromFileMinimum = net::kGatherLimit;

enum class SeekOrigin : std::uint32_t { Start = 0, Current = 1, End = 2 };

std::uint64_t transferPosition(const OperationCall& call, const Channel& channel, std::uint64_t unit) {
    if (call.modifierBit(kAtCurrentPosition)) return channel.position;
    return call.word(4) * unit;
}

// Another channel's lock on the range refuses the transfer, as does another
// process's lock on the host file.
FileErrorKind rangeFree(const Channel& channel, std::uint64_t position, std::uint64_t count, bool forWrite) {
    if (FileErrorKind kind = channel.locks.checkFree(position, count); kind != FileErrorKind::None) return kind;
    return checkRangeFree(channel.file.get(), position, count, forWrite);
}

// Names the bytes for the reply to send straight from the file, when it can
// and the whole range lies inside the file; a read that reaches the end of
// the file is copied, for its count is known only once it is read.
bool leaveInFile(OperationCall& call, Channel& channel, std::uint64_t position, std::size_t size) {
    if (!call.connection.repliesFromFiles || size <= kFromFileMinimum) return false;
    struct stat info {};
    if (::fstat(channel.file.get(), &info) != 0 || position + size > static_cast<std::uint64_t>(info.st_size))
        return false;
    call.connection.replyFile = net::FileBytes{channel.file.get(), position, static_cast<std::uint32_t>(size)};
    call.setExtra(static_cast<std::uint32_t>(size));
    channel.position = position + size;
    return true;
}

Status readChannel(OperationCall& call, std::uint64_t unit) {
    Output buffer;
    if (Status status = outputArgument(call, net::kReadDataArgument, buffer)) return status;
    const std::uint32_t number = call.word(1);
    const std::uint32_t size = call.word(3);
    logFunctionEvent(call, static_cast<int>(number), static_cast<int>(size), static_cast<int>(call.word(4)));
    Channel* channel = nullptr;
    if (Status status = call.connection.channels.find(number, channel)) return status;

    // Never more than the buffer the node sent for it.
    std::span<std::uint8_t> into = limited(buffer, size);
    const std::uint64_t position = transferPosition(call, *channel, unit);
    if (!channel->readable) return statusForFileError(FileErrorKind::AccessDenied, kEndOfFile);
    if (FileErrorKind kind = rangeFree(*channel, position, into.size(), false); kind != FileErrorKind::None)
        return statusForFileError(kind, kEndOfFile);
    if (leaveInFile(call, *channel, position, into.size())) return kSuccess;
    long count = readAt(channel->file.get(), into, position);
    if (count < 0) return statusForFileError(fileErrorKindFromErrno(errno), kEndOfFile);
    call.setExtra(static_cast<std::uint32_t>(count));
    if (count == 0) return into.empty() ? kSuccess : kEndOfFile;
    channel->position = position + static_cast<std::uint64_t>(count);
    return kSuccess;
}

Status writeChannel(OperationCall& call, std::uint64_t unit) {
    std::optional<std::span<const std::uint8_t>> data;
    if (Status status = call.arguments.inputBytes(2, data)) return status;
    const std::uint32_t number = call.word(1);
    const std::uint32_t size = call.word(3);
    logFunctionEvent(call, static_cast<int>(number), static_cast<int>(size), static_cast<int>(call.word(4)));
    Channel* channel = nullptr;
    if (Status status = call.connection.channels.find(number, channel)) return status;

    // Never more than the data the node sent.
    std::span<const std::uint8_t> from;
    if (data) from = data->first(std::min<std::size_t>(data->size(), size));
    const std::uint64_t position = transferPosition(call, *channel, unit);
    if (!channel->writable) return statusForFileError(FileErrorKind::AccessDenied, kEndOfFile);
    if (FileErrorKind kind = rangeFree(*channel, position, from.size(), true); kind != FileErrorKind::None)
        return statusForFileError(kind, kEndOfFile);
    if (!writeAt(channel->file.get(), from, position))
        return statusForFileError(fileErrorKindFromErrno(errno), kEndOfFile);
    call.setExtra(static_cast<std::uint32_t>(from.size()));
    channel->position = position + from.size();
    return kSuccess;
}

}  // namespace

template <>
Status operation<FunctionCode::BlockRead>(OperationCall& call) { return readChannel(call, kBlockUnit); }
template <>
Status operation<FunctionCode::ByteRead>(OperationCall& call) { return readChannel(call, kByteUnit); }
template <>
Status operation<FunctionCode::BlockWrite>(OperationCall& call) { return writeChannel(call, kBlockUnit); }
template <>
Status operation<FunctionCode::ByteWrite>(OperationCall& call) { return writeChannel(call, kByteUnit); }

template <>
Status operation<FunctionCode::Seek>(OperationCall& call) {
    Output newPosition;
    if (Status status = outputArgument(call, 4, newPosition)) return status;
    const std::uint32_t number = call.word(1);
    const auto offset = static_cast<std::int32_t>(call.word(2));
    const std::uint32_t origin = call.word(3);
    logFunctionEvent(call, static_cast<int>(number), offset, static_cast<int>(origin));
    Channel* channel = nullptr;
    if (Status status = call.connection.channels.find(number, channel)) return status;

    std::int64_t base = 0;
    switch (static_cast<SeekOrigin>(origin)) {
    case SeekOrigin::Start:
        break;
    case SeekOrigin::Current:
        base = static_cast<std::int64_t>(channel->position);
        break;
    case SeekOrigin::End: {
        struct stat info {};
        if (::fstat(channel->file.get(), &info) != 0)
            return statusForFileError(fileErrorKindFromErrno(errno), kCreateFailed);
        base = info.st_size;
        break;
    }
    default:
        return kBadSeekOrigin;
    }
    const std::int64_t target = base + offset;
    if (target < 0) return kCreateFailed;  // before the start of the file
    channel->position = static_cast<std::uint64_t>(target);
    storeWord(newPosition, static_cast<std::uint32_t>(target));
    return kSuccess;
}

template <>
Status operation<FunctionCode::LockRange>(OperationCall& call) {
    Output result;
    if (Status status = outputArgument(call, 7, result)) return status;
    const std::uint32_t number = call.word(1);
    const std::uint32_t start = call.word(2);
    const std::uint32_t count = call.word(3);
    logFunctionEvent(call, static_cast<int>(number), static_cast<int>(start), static_cast<int>(count));
    Channel* channel = nullptr;
    if (Status status = call.connection.channels.find(number, channel)) return status;
    storeWord(result, 0);
    // The server's table first: it refuses what the host's locks let pass
    // between channels of this process.
    if (channel->locks.lock(start, count) != FileErrorKind::None) return kLockFailed;
    if (kov::lockRange(channel->file.get(), start, count) != FileErrorKind::None) {
        channel->locks.unlock(start, count);
        return kLockFailed;
    }
    return kSuccess;
}

template <>
Status operation<FunctionCode::UnlockRange>(OperationCall& call) {
    const std::uint32_t number = call.word(1);
    const std::uint32_t start = call.word(2);
    const std::uint32_t count = call.word(3);
    logFunctionEvent(call, static_cast<int>(number), static_cast<int>(start), static_cast<int>(count));
    Channel* channel = nullptr;
    if (Status status = call.connection.channels.find(number, channel)) return status;
    if (FileErrorKind kind = channel->locks.unlock(start, count); kind != FileErrorKind::None)
        return statusForFileError(kind, kLockFailed);
    return statusForFileError(kov::unlockRange(channel->file.get(), start, count), kLockFailed);
}

}  // namespace kov::hub::operations
