// A blocking connection to a file server: connect, log in, send requests and
// read their replies. Used by the kovnet program, the tests and the benchmark.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/posix_io.h"
#include "tools/kovnetclient/frames.h"

namespace kov::netclient {

// A reply larger than this is taken as a broken stream.
inline constexpr std::uint32_t kMaxReplyLength = 64u * 1024 * 1024;

class NetClient {
public:
    // Connects to an IPv4 host name or dotted quad. 0, an errno value, or
    // kHostNotFound when the name does not resolve (lookupProblem() says why).
    int connect(const std::string& host, std::uint16_t port);
    static constexpr int kHostNotFound = -1;
    const std::string& lookupProblem() const { return lookupProblem_; }
    bool connected() const { return static_cast<bool>(socket_); }
    void close() { socket_.reset(); }
    // Bounds every later read: a reply that does not come within it counts as none.
    void setReceiveTimeout(std::chrono::seconds limit);
    // Fixes the socket's receive buffer at about `bytes`: the system no
    // longer grows it, so a reply the node does not read holds the server.
    void setReceiveBuffer(int bytes);

    // Sends the login frame and reads the 20-byte login reply.
    std::optional<Reply> login(std::string_view user, const PasswordHash& hash);

    // Sends a request and, unless it is of a kind without reply, reads the reply.
    std::optional<Reply> call(const Request& request);

    // The raw pieces, for tests that send what a node never would.
    bool sendBytes(std::span<const std::uint8_t> bytes);
    // The next reply, or nullopt when the server closed or sent garbage.
    std::optional<Reply> readReply();
    // The next reply with the bytes of its first buffer put straight into
    // `into` instead of into the reply (large reads go without a copy);
    // `received` gets their count. nullopt as for readReply, and when that
    // buffer is larger than `into` or other buffers follow it.
    std::optional<Reply> readReplyInto(std::span<std::uint8_t> into, std::size_t& received);
    // True when the server has closed the connection: reads until its end
    // (dropping any bytes still in flight); false when a read fails or times out.
    bool serverClosed();

private:
    UniqueFd socket_;
    std::string lookupProblem_;
};

}  // namespace kov::netclient
