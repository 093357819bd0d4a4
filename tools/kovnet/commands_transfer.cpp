// get and put: whole files in 1 MiB byte reads and writes (codes 67 and 68)
// on a channel of their own. Requests go out ahead of their replies, a few
// in flight at explicit positions, so that the server reads the next piece
// while the last one is on its way; read data goes from the socket straight
// into one buffer and from there into the local file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/file_error.h"
#include "common/file_status.h"
#include "common/posix_io.h"
#include "tools/kovnet/commands.h"
#include "tools/kovnet/session.h"
#include "tools/kovnetclient/operations.h"

namespace kov::kovnet {

namespace {

using namespace netclient;
using Clock = std::chrono::steady_clock;

// The last channel, out of the way of the ones a script uses.
constexpr std::uint32_t kTransferChannel = 499;
constexpr std::uint32_t kPieceSize = 1024 * 1024;
constexpr std::uint32_t kPiecesInFlight = 4;
// Positions are 32-bit words.
constexpr std::uint64_t kPositionLimit = std::uint64_t{1} << 32;

// A local file failure: says so, and gives the errno's status.
Status localFailure(Session& session, const std::string& what, const std::string& name) {
    const int error = errno;
    std::fprintf(session.errors(), "kovnet: %s %s: %s\n", what.c_str(), name.c_str(), std::strerror(error));
    return statusForFileError(fileErrorKindFromErrno(error), file_status::kCreateFailed);
}

void printRate(Session& session, const char* direction, const std::string& from, const std::string& to,
               std::uint64_t bytes, Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::fprintf(session.out(), "%s %s -> %s: %llu bytes in %.3f s, %.1f MB/s\n", direction, from.c_str(), to.c_str(),
                 static_cast<unsigned long long>(bytes), seconds, seconds > 0 ? bytes / seconds / 1e6 : 0.0);
}

// Closes the transfer channel; the first failure wins. With `deleteFile`
// the file is deleted as it is closed.
Status closeChannel(Session& session, Status failure, bool deleteFile = false) {
    const Status closed = session.ask(closeRequest(kTransferChannel, 0, deleteFile)).status;
    return failure != kSuccess ? failure : closed;
}

// The name a put writes before the last byte is there: beside the target,
// so that the rename stays in its folder, and this process's own.
std::string temporaryNameFor(const std::string& remote) {
    return remote + "." + std::to_string(::getpid()) + ".PUT";
}

Status tooLarge(Session& session, const std::string& name) {
    std::fprintf(session.errors(), "kovnet: %s: files of 4 GiB or more cannot be addressed\n", name.c_str());
    return file_status::kCreateFailed;
}

}  // namespace

Status runGet(Session& session, const Invocation& invocation) {
    const std::string& remote = invocation.text(0);
    const std::string& local = invocation.text(1);
    const Clock::time_point start = Clock::now();
    if (Status opened = session.ask(lookupRequest(kTransferChannel, remote, {}, true)).status; opened != kSuccess)
        return opened;
    UniqueFd file(::open(local.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file) return closeChannel(session, localFailure(session, "cannot create", local));

    NetClient& client = session.client();
    std::vector<std::uint8_t> piece(kPieceSize);
    std::uint64_t nextPosition = 0, total = 0;
    std::uint32_t inFlight = 0;
    bool ended = false;
    Status failure = kSuccess;
    for (;;) {
        for (; !ended && inFlight < kPiecesInFlight && nextPosition < kPositionLimit; ++inFlight) {
            Request read = readRequest(Unit::Bytes, kTransferChannel, kPieceSize, static_cast<std::uint32_t>(nextPosition));
            read.identifier = session.nextIdentifier();
            if (!client.sendBytes(buildRequestFrame(read))) {
                session.markLost();
                return kNoAnswer;
            }
            nextPosition += kPieceSize;
        }
        if (inFlight == 0) break;
        std::size_t received = 0;
        auto reply = client.readReplyInto(piece, received);
        if (!reply) {
            session.markLost();
            return kNoAnswer;
        }
        --inFlight;
        if (ended) continue;  // the answers to reads sent past the end
        if (reply->status == file_status::kEndOfFile && reply->extra == 0) {
            ended = true;
            continue;
        }
        if (reply->status != kSuccess) {
            failure = reply->status;
            ended = true;
            continue;
        }
        const std::size_t count = std::min<std::size_t>(received, reply->extra);
        if (!writeFull(file.get(), piece.data(), count)) {
            failure = localFailure(session, "cannot write", local);
            ended = true;
            continue;
        }
        total += count;
        if (count < kPieceSize) ended = true;  // a short read is the end of the file
    }
    if (!ended && failure == kSuccess) failure = tooLarge(session, remote);
    if (file.close() != 0 && failure == kSuccess) failure = localFailure(session, "cannot write", local);
    failure = closeChannel(session, failure);
    if (failure == kSuccess) printRate(session, "get", remote, local, total, start);
    return failure;
}

Status runPut(Session& session, const Invocation& invocation) {
    const std::string& local = invocation.text(0);
    const std::string& remote = invocation.text(1);
    const Clock::time_point start = Clock::now();
    UniqueFd file(::open(local.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return localFailure(session, "cannot open", local);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return localFailure(session, "cannot read", local);
    if (static_cast<std::uint64_t>(status.st_size) >= kPositionLimit) return tooLarge(session, local);
    // The first piece is read before the remote file is made, so that a
    // local file that cannot be read (a folder, an I/O error) leaves the
    // server untouched.
    std::vector<std::uint8_t> piece(kPieceSize);
    long count = readFull(file.get(), piece.data(), piece.size());
    if (count < 0) return localFailure(session, "cannot read", local);
    // The file is written under a temporary name and renamed over the target
    // only after its last byte: an interrupted put leaves the target as it was.
    const std::string temporary = temporaryNameFor(remote);
    if (Status created = session.ask(createRequest(kTransferChannel, temporary, {})).status; created != kSuccess)
        return created;

    NetClient& client = session.client();
    std::uint64_t position = 0;
    std::uint32_t inFlight = 0;
    bool ended = false;
    Status failure = kSuccess;
    for (;;) {
        for (; !ended && inFlight < kPiecesInFlight; count = readFull(file.get(), piece.data(), piece.size())) {
            if (count < 0) failure = localFailure(session, "cannot read", local);
            if (count <= 0 || position + static_cast<std::uint64_t>(count) > kPositionLimit) {
                if (count > 0) failure = tooLarge(session, local);
                ended = true;
                break;
            }
            Request write = writeRequest(Unit::Bytes, kTransferChannel,
                                         std::span(piece.data(), static_cast<std::size_t>(count)),
                                         static_cast<std::uint32_t>(position));
            write.identifier = session.nextIdentifier();
            if (!client.sendBytes(buildRequestFrame(write))) {
                session.markLost();
                return kNoAnswer;
            }
            position += static_cast<std::uint64_t>(count);
            ++inFlight;
        }
        if (inFlight == 0) break;
        auto reply = client.readReply();
        if (!reply) {
            session.markLost();
            return kNoAnswer;
        }
        --inFlight;
        if (reply->status != kSuccess && failure == kSuccess) {
            failure = reply->status;
            ended = true;
        }
    }
    failure = closeChannel(session, failure, failure != kSuccess);
    if (failure == kSuccess) failure = session.ask(renameRequest(temporary, {}, remote)).status;
    if (failure == kSuccess) printRate(session, "put", local, remote, position, start);
    return failure;
}

}  // namespace kov::kovnet
