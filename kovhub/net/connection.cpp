/*
 * Serves one accepted connection from its login to its end. login reads the login frame, applies
 * any throttle delay, asks the login decider and sends the reply. Only an accepted login leads to
 * beginConnection. The state it returns passes to serveRequests, which reads request frames and
 * hands each one to dispatchFrame until either of them ends the connection. serveConnection
 * catches every exception and still calls endConnection whenever a state was made.
 */
#include "kovhub/net/connection.h"

#include <chrono>
#include <exception>
#include <string>

#include "kovhub/net/dispatcher.h"
#include "kovhub/net/frame_reader.h"
#include "kovhub/net/login.h"

namespace kov::net {

namespace {

// The address as a dotted quad, first octet first.
std::string dottedAddress(std::uint32_t address) {
    return std::to_string(address & 0xFF) + "." + std::to_string(address >> 8 & 0xFF) + "." +
           std::to_string(address >> 16 & 0xFF) + "." + std::to_string(address >> 24);
}

// True when the node is to be served.
bool login(Transport& transport, std::uint32_t peerAddress, const ServerServices& services,
           const FrameLimits& limits) {
    std::optional<Frame> frame =
        readFrame(transport, {static_cast<std::uint32_t>(kLoginFrameMinimum), limits.maxLoginFrame}, services.memory);
    if (!frame) {
        // Only a timed-out login is logged; other read failures end the connection silently.
        if (transport.loginTimedOut()) services.events.log(event_class::kThreads, "Connection closed: no login in time");
        return false;
    }
    LoginFrame fields = parseLoginFrame(frame->bytes());
    LoginThrottle* throttle = services.loginThrottle;
    if (throttle != nullptr) {
        // The delay is served before the decision, so a throttled address waits even when its
        // login then succeeds.
        auto delay = throttle->delayFor(peerAddress, LoginThrottle::Clock::now());
        if (delay.count() > 0) transport.pause(delay);
    }
    Status status = loginReplyStatus(services.loginDecider.decide({fields.user, fields.passwordHash, peerAddress}));
    if (throttle != nullptr && isLoginAccepted(status)) throttle->succeeded(peerAddress);
    if (throttle != nullptr && !isLoginAccepted(status) && throttle->failed(peerAddress, LoginThrottle::Clock::now()))
        services.events.log(event_class::kAlways, "Logins from " + dottedAddress(peerAddress) + " are delayed after " +
                                                      std::to_string(LoginThrottle::kFreeFailures + 1) + " failures");
    auto reply = buildLoginReply(fields, status);
    bool sent = sendInChunks(transport, reply.data(), reply.size());
    // This is called whether or not the reply went out.
    transport.loginCompleted();
    return sent && isLoginAccepted(status);
}

// A connection that sends no request for this long gives its kept blocks back.
constexpr std::chrono::milliseconds kIdleBlockRelease{100};

void serveRequests(Transport& transport, const ServerServices& services, ConnectionState& state,
                   const FrameLimits& limits) {
    // The cache is declared before the context and the loop, so it outlives every block handed out
    // during them, and its destructor gives the kept blocks back.
    BlockCache blocks(services.memory);
    ConnectionContext connection{transport, services, state, limits, &blocks};
    const FrameBounds bounds{static_cast<std::uint32_t>(kSlotWordsOffset), limits.maxRequestFrame};
    for (;;) {
        // The wait happens only while blocks are kept: after 100 ms with no data they are freed,
        // and readFrame then waits as usual.
        if (blocks.holdsMemory() && !transport.waitForData(kIdleBlockRelease)) blocks.release();
        std::optional<Frame> frame = readFrame(transport, bounds, services.memory, &blocks);
        if (!frame || dispatchFrame(connection, frame->bytes()) == Next::EndConnection) break;
    }
}

// Logs what ended a connection by a fault; a fault while logging is let go.
void logFault(const ServerServices& services, const char* what) noexcept {
    // The try stops a throw from the string building or the log from leaving this noexcept
    // function, which would end the process.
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
    // The state is declared outside the try so that the clean-up below still sees a state made
    // before a fault.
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
    // With no state, no connection was begun, so there is nothing to end.
    if (!state) return;
    // This runs after a fault in serveRequests too, so the connection is ended either way.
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
