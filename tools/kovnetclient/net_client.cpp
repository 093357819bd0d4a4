/*
 * Drives the blocking socket under NetClient. connect resolves an IPv4 address and replaces any
 * earlier socket. login and call build frames with the frames functions, send them whole and read
 * the reply. readReply reads the length word first and then the rest of the frame before parsing
 * it. readReplyInto reads a single-buffer reply's data straight into caller memory. The read paths
 * return nullopt on a short read, a timeout or a length outside 20 to kMaxReplyLength; Session
 * takes that as a lost connection.
 */
#include "tools/kovnetclient/net_client.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <cstring>

#include "common/ipv4_address.h"

namespace kov::netclient {

int NetClient::connect(const std::string& host, std::uint16_t port) {
    // The old socket is closed first, so a failed connect leaves the client unconnected.
    socket_.reset();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    // Text that looksLikeAddress but fails parseDottedQuad is refused without any lookup.
    if (looksLikeAddress(host) && !parseDottedQuad(host)) {
        lookupProblem_ = "not a dotted quad of four numbers 0 to 255 without leading zeros";
        return kHostNotFound;
    }
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // Only the first address found is tried.
    if (int lookup = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); lookup != 0 || found == nullptr) {
        // EAI_SYSTEM means the reason is in errno.
        lookupProblem_ = lookup == 0            ? "it has no IPv4 address"
                         : lookup == EAI_SYSTEM ? std::strerror(errno)
                                                : ::gai_strerror(lookup);
        return kHostNotFound;
    }
    UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    int error = 0;
    // errno is kept before freeaddrinfo runs, so it reports the socket or connect failure.
    if (!socket || ::connect(socket.get(), found->ai_addr, found->ai_addrlen) != 0) error = errno;
    ::freeaddrinfo(found);
    if (error != 0) return error;
    int on = 1;
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    socket_ = std::move(socket);
    return 0;
}

void NetClient::setReceiveBuffer(int bytes) {
    ::setsockopt(socket_.get(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

void NetClient::setReceiveTimeout(std::chrono::seconds limit) {
    timeval value{};
    value.tv_sec = static_cast<time_t>(limit.count());
    ::setsockopt(socket_.get(), SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value);
}

bool NetClient::sendBytes(std::span<const std::uint8_t> bytes) { return sendFull(socket_.get(), bytes); }

namespace {

std::uint32_t wordAt(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool receive(int socket, void* into, std::size_t size) {
    // Succeeds only when readFull returns exactly `size`; fewer bytes count as failure.
    return readFull(socket, into, size) == static_cast<long>(size);
}

}  // namespace

std::optional<Reply> NetClient::readReply() {
    std::uint8_t lengthWord[4];
    if (!receive(socket_.get(), lengthWord, sizeof lengthWord)) return std::nullopt;
    std::uint32_t length = wordAt(lengthWord);
    // The length is bounded before allocating, so a garbled length word asks for at most 64 MiB.
    if (length < kReplyHeaderSize || length > kMaxReplyLength) return std::nullopt;
    std::vector<std::uint8_t> frame(length);
    std::memcpy(frame.data(), lengthWord, sizeof lengthWord);
    // length is at least 20 here, so rest is at least 16.
    long rest = static_cast<long>(length - sizeof lengthWord);
    if (readFull(socket_.get(), frame.data() + sizeof lengthWord, static_cast<std::size_t>(rest)) != rest)
        return std::nullopt;
    // parseReply gets the whole frame, length word included, as it expects.
    return parseReply(frame);
}

std::optional<Reply> NetClient::readReplyInto(std::span<std::uint8_t> into, std::size_t& received) {
    constexpr std::size_t kBufferHeaderSize = 8;
    received = 0;
    std::uint8_t header[kReplyHeaderSize];
    if (!receive(socket_.get(), header, sizeof header)) return std::nullopt;
    // The header is decoded here directly because the body is not read into a frame.
    Reply reply{wordAt(header), wordAt(header + 4), wordAt(header + 8), wordAt(header + 12), wordAt(header + 16), {}};
    if (reply.length < kReplyHeaderSize || reply.length > kMaxReplyLength) return std::nullopt;
    std::size_t rest = reply.length - kReplyHeaderSize;
    // A header-only reply leaves received at 0.
    if (rest == 0) return reply;
    std::uint8_t bufferHeader[kBufferHeaderSize];
    // The buffer header holds the tag and then the length; only the length is used.
    if (rest < kBufferHeaderSize || !receive(socket_.get(), bufferHeader, sizeof bufferHeader)) return std::nullopt;
    rest -= kBufferHeaderSize;
    const std::size_t size = wordAt(bufferHeader + 4);
    // Filler brings the size up to a word: a size of 5 needs 3, a size of 8 needs 0.
    const std::size_t filler = (4 - size % 4) % 4;
    // The buffer must fill the rest of the frame exactly; a second buffer would leave rest larger
    // and is refused.
    if (size > into.size() || size + filler != rest) return std::nullopt;
    if (!receive(socket_.get(), into.data(), size)) return std::nullopt;
    std::uint8_t fillerBytes[4];
    // Filler bytes are read and dropped so that the stream stays at the start of the next frame.
    if (filler != 0 && !receive(socket_.get(), fillerBytes, filler)) return std::nullopt;
    received = size;
    return reply;
}

std::optional<Reply> NetClient::login(std::string_view user, const PasswordHash& hash) {
    if (!sendBytes(buildLoginFrame(user, hash))) return std::nullopt;
    return readReply();
}

std::optional<Reply> NetClient::call(const Request& request) {
    if (!sendBytes(buildRequestFrame(request))) return std::nullopt;
    // Any other kind, such as kKindNoReply, returns a default Reply with status kSuccess without
    // reading.
    if (request.kind != kKindReply && request.kind != kKindReplyWithCount) return Reply{};
    return readReply();
}

bool NetClient::serverClosed() {
    std::uint8_t sink[4096];
    for (;;) {
        long n = receiveSome(socket_.get(), sink, sizeof sink);
        if (n > 0) continue;
        // errno matters only when n < 0. 0 is a close and ECONNRESET counts as one; a timeout or
        // other error gives false.
        return n == 0 || errno == ECONNRESET;
    }
}

}  // namespace kov::netclient
