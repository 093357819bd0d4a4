// The services the node protocol is served through, as small interfaces:
// the login decision, the event log and the file operations. The network
// front calls them; the accounts, the event log and the file services
// implement them. Every member except the login decision has a harmless
// default, so a fake overrides only what it needs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "common/status.h"
#include "kovhub/protocol/arguments.h"
#include "kovhub/protocol/function_table.h"
#include "kovhub/protocol/wire.h"

namespace kov::net {

class EventSink {
public:
    virtual ~EventSink() = default;
    // Logs the message when its class is on (always for kAlways). Called from any thread.
    virtual void log(std::uint32_t eventClass, std::string_view message) {
        (void)eventClass;
        (void)message;
    }
};

// What a login frame tells; the texts and bytes live as long as the call.
struct LoginRequest {
    std::string_view user;  // at most the 9 bytes of its field, cut at a NUL
    std::span<const std::uint8_t, kPasswordHashSize> passwordHash;
    std::uint32_t peerAddress;  // first octet in the lowest byte
};

class LoginDecider {
public:
    virtual ~LoginDecider() = default;
    // 0 or kLoginAccepted: served; anything else is sent back and ends the connection.
    // Called from connection threads at the same time.
    virtual Status decide(const LoginRequest& login) = 0;
};

// A read's bytes left in the file for the reply to send from there: the
// file's descriptor, open at least until the connection's next request, and
// a range that lay wholly inside the file when the read looked.
struct FileBytes {
    int file = -1;
    std::uint64_t offset = 0;
    std::uint32_t count = 0;
};

// The per-connection state of the operations (channels, search contexts, jobs).
class ConnectionState {
public:
    virtual ~ConnectionState() = default;

    // Set by the front for each request: true when the reply can send a
    // read's bytes straight from the file (the read's buffer is the reply's
    // first one and the transport sends from files).
    bool repliesFromFiles = false;
    // Set by a read that left its bytes in the file instead of copying them
    // into its buffer; cleared by the front before each request.
    std::optional<FileBytes> replyFile;
};

class Operations {
public:
    virtual ~Operations() = default;
    // The zeroed state of a connection whose login has just succeeded; nullptr
    // when it cannot be had, which ends the connection.
    virtual std::unique_ptr<ConnectionState> beginConnection(std::uint32_t peerAddress) {
        (void)peerAddress;
        return std::make_unique<ConnectionState>();
    }
    // Carries out one served function. `extra` is the place for the extra
    // result, or nullptr when the request kind has none.
    virtual Status perform(FunctionCode code, ConnectionState& state, std::uint32_t modifier,
                           const Arguments& arguments, std::uint32_t* extra) {
        (void)code, (void)state, (void)modifier, (void)arguments, (void)extra;
        return kNotServed;
    }
    // Closes every channel the connection left open; the state is dropped after it.
    virtual void endConnection(ConnectionState& state) { (void)state; }
};

}  // namespace kov::net
