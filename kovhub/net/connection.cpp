#include "kovhub/net/connection.h"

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

}  // namespace

void serveConnection(Transport& transport, std::uint32_t peerAddress, const ServerServices& services,
                     const FrameLimits& limits) {
    if (!login(transport, peerAddress, services, limits)) return;
    std::unique_ptr<ConnectionState> state = services.operations.beginConnection(peerAddress);
    if (!state) return;

    ConnectionContext connection{transport, services, *state, limits};
    const FrameBounds bounds{static_cast<std::uint32_t>(kSlotWordsOffset), limits.maxRequestFrame};
    for (;;) {
        std::optional<Frame> frame = readFrame(transport, bounds);
        if (!frame || dispatchFrame(connection, frame->bytes()) == Next::EndConnection) break;
    }
    services.events.log(event_class::kThreads, "Thread exiting");
    services.operations.endConnection(*state);
}

}  // namespace kov::net
