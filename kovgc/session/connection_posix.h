// The socket edge of the link: the connect thread and the receiver thread
// over POSIX stream sockets, IPv4 or IPv6. The receiver feeds the receive path
// through its receive stage and waits at the receive gate; the sender's
// bursts come back through sendRaw, which never waits.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "common/posix_io.h"
#include "common/status.h"
#include "kovgc/session/receive_path.h"
#include "kovgc/emulation/display_geometry.h"
#include "kovgc/emulation/host_profile.h"
#include "kovgc/session/receive_stage.h"
#include "kovgc/session/site_access.h"

namespace kov {

struct ConnectRequest {
    std::string name;     // display name, for the "Connecting to %s" text
    std::string address;  // host, dotted quad or IPv6 address, optionally ":port"
    bool telnet = false;
    // A UTF-8 host (Telnet mode only): its stream carries no link coding.
    gc::HostProfile profile = gc::HostProfile::Kov32;
    // What the host may do to the user's files.
    SiteAccess access{};
    // A UTF-8 host's grid as the user chose it; nothing: the window's.
    std::optional<gc::ScreenSize> grid = std::nullopt;
};

struct ConnectOutcome {
    Status status = kSuccess;
    int socketError = 0;  // errno of the failing call, 0 when none
};

// Raised on the network threads; a front end hands them to its GUI thread.
class ConnectionEvents {
public:
    virtual ~ConnectionEvents() = default;
    // Connect thread: the attempt ended (not raised after a cancel).
    virtual void connectEnded(const ConnectOutcome& outcome) { (void)outcome; }
    // Receiver thread: the host closed the connection or a receive failed.
    virtual void serverDisconnected() {}
};

// One address of the host to try (connection_posix.cpp).
struct ConnectTarget;

class Connection {
public:
    Connection(ReceivePath& receive, ConnectionEvents& events);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Closes any connection left, then starts the connect thread.
    void connect(const ConnectRequest& request);
    // Stops a connect under way; waits at most for a name lookup to finish.
    // A connect that got through before the cancel stays (connectEnded has
    // been raised for it).
    void cancelConnect();
    // Stops a connect under way and ends the connection, without raising
    // serverDisconnected.
    void disconnect();

    // The sender's bursts, handed to the socket without waiting, so that a
    // host that stops reading cannot stall the window: returns how many
    // bytes the socket took (0 when there is no connection or it failed).
    std::size_t sendRaw(std::span<const std::uint8_t> bytes);

    bool connected() const;

private:
    void runConnect(ConnectRequest request);
    ConnectOutcome openSocket(const ConnectRequest& request, UniqueFd& socket);
    // One address of the host: a new socket, connected or not.
    ConnectOutcome connectTo(const ConnectTarget& target, UniqueFd& socket);
    void runReceiver(int socket);
    void finishAttempt(const ConnectOutcome& outcome);

    ReceivePath& receive_;
    ConnectionEvents& events_;
    ReceiveStage stage_;

    mutable std::mutex mutex_;   // socket_, receiver_
    UniqueFd socket_;
    std::thread receiver_;
    std::thread connecter_;
    UniqueFd cancelEvent_;       // eventfd that wakes a connect in progress
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> stopping_{false};
};

}  // namespace kov
