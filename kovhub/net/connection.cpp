#include "kovhub/net/connection.h"

#include <exception>
#include <string>

#include "kovhub/net/dispatcher.h"
#include "kovhub/net/frame_reader.h"
#include "kovhub/net/login.h"

namespace kov::net {

namespace {

// True when the node is to be served.
bool login(Transport& transport, std::uint32_t peerAddress, const ServerServices& services,
           const FrameLimits& limits) {
    std::optional<Frame> frame =
        readFrame(transport, {static_cast<std::uint32_t>(kLoginFrameMinimum), limits.maxLoginFrame});
    if (!frame) {
        if (transport.loginTimedOut()) services.events.log(event_class::kThreads, "Connection closed: no login in time");
        return false;
    }
    LoginFrame fields = parseLoginFrame(frame->bytes());
    Status status = loginReplyStatus(services.loginDecider.decide({fields.user, fields.passwordHash, peerAddress}));
    auto reply = buildLoginReply(fields, status);
    bool sent = sendInChunks(transport, reply.data(), reply.size());
    transport.loginCompleted();
    return sent && isLoginAccepted(status);
}

void serveRequests(Transport& transport, const ServerServices& services, ConnectionState& state,
                   const FrameLimits& limits) {
    ConnectionContext connection{transport, services, state, limits};
    const FrameBounds bounds{static_cast<std::uint32_t>(kSlotWordsOffset), limits.maxRequestFrame};
    for (;;) {
        std::optional<Frame> frame = readFrame(transport, bounds);
        if (!frame || dispatchFrame(connection, frame->bytes()) == Next::EndConnection) break;
    }
}

// Logs what ended a connection by a fault; a fault while logging is let go.
void logFault(const ServerServices& services, const char* what) noexcept {
    try {
        services.events.log(event_class::kAlways, std::string("Connection ended by a fault: ") + what);
    } catch (...) {
    }
}

}  // namespace

// The root of a connection's work: whatever it throws (memory exhausted, a
// broken invariant) ends this connection only, after its channels are closed.
void serveConnection(Transport& transport, std::uint32_t peerAddress, const ServerServices& services,
                     const FrameLimits& limits) noexcept {
    std::unique_ptr<ConnectionState> state;
    try {
        if (!login(transport, peerAddress, services, limits)) return;
        state = services.operations.beginConnection(peerAddress);
        if (!state) return;
        serveRequests(transport, services, *state, limits);
    } catch (const std::exception& fault) {
        logFault(services, fault.what());
    } catch (...) {
        logFault(services, "unknown");
    }
    if (!state) return;
    try {
        services.events.log(event_class::kThreads, "Thread exiting");
        services.operations.endConnection(*state);
    } catch (const std::exception& fault) {
        logFault(services, fault.what());
    } catch (...) {
        logFault(services, "unknown");
    }
}

}  // namespace kov::net
