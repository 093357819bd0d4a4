/*
 * Runs a loopback TCP server on its own thread: listen() binds and starts serve(), which accepts
 * one client at a time and hands it to readClient() until that client closes. readClient() records
 * each chunk in received_ under mutex_, notifies changed_, then passes the same chunk to the
 * follower, so a waiter sees bytes no later than the follower does. Sends take a separate
 * sendMutex_ around client_, and every wait takes mutex_ with a time limit. The destructor passes
 * the stop eventfd to wakeFailOk, and that descriptor is also polled by both loops, which return
 * once it reports ready.
 */
#include "tools/kovhost/scripted_host.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace kov::kovhost {

ScriptedHost::~ScriptedHost() {
    // The stop event exists only once listen() has run.
    if (stopEvent_) {
        wakeFailOk(stopEvent_.get());
    }
    // There is a thread to join only if listen() got as far as starting it.
    if (server_.joinable()) server_.join();
}

int ScriptedHost::listen(std::uint16_t port) {
    listener_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // The stop eventfd is made together with the socket so that the serve thread always has it to
    // poll beside the listener.
    stopEvent_.reset(::eventfd(0, EFD_CLOEXEC));
    if (!listener_ || !stopEvent_) return errno;
    // SO_REUSEADDR lets a fixed --port be bound again while an earlier run's connection is still
    // in TIME_WAIT.
    int yes = 1;
    ::setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // getsockname reads back the bound address, so that with port 0 port_ holds the port the
    // kernel chose.
    if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_.get(), 4) != 0 ||
        ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return errno;
    port_ = ntohs(address.sin_port);
    // The thread starts only after port_ is set, so port() is valid as soon as listen() returns 0.
    server_ = std::thread(&ScriptedHost::serve, this);
    return 0;
}

// Accepts a client, reads it until it closes, then waits for the next one.
void ScriptedHost::serve() {
    for (;;) {
        std::array<pollfd, 2> waits{{{listener_.get(), POLLIN, 0}, {stopEvent_.get(), POLLIN, 0}}};
        // No time-out here: serve blocks until a client connects or the host stops.
        if (pollFor(waits, -1) < 0) return;
        if (waits[1].revents != 0) return;
        UniqueFd accepted(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!accepted) continue;
        // The raw descriptor stays open after the move, because client_ keeps owning it until the
        // next accept, which only happens after readClient returns.
        int reading = accepted.get();
        {
            std::lock_guard sending(sendMutex_);
            client_ = std::move(accepted);
        }
        {
            std::lock_guard lock(mutex_);
            clientOpen_ = true;
            // Resetting clientClosed_ keeps waitForClientClosed from being satisfied by the
            // previous client.
            clientClosed_ = false;
        }
        changed_.notify_all();
        // True means the client closed, so the loop accepts the next one; false means stopping or
        // a poll failure, and the thread ends.
        if (!readClient(reading)) return;
    }
}

bool ScriptedHost::readClient(int reading) {
    // A follower is woken while the client is quiet, for its time-outs.
    constexpr int kFollowerIdleMs = 20;
    std::array<std::uint8_t, 4096> chunk;
    // Also woken at that pace while the client keeps talking, so that a
    // client sending all the time cannot hold its time-outs off.
    auto lastIdle = std::chrono::steady_clock::now();
    for (;;) {
        std::array<pollfd, 2> reads{{{reading, POLLIN, 0}, {stopEvent_.get(), POLLIN, 0}}};
        int ready = pollFor(reads, follower_ ? kFollowerIdleMs : -1);
        if (ready < 0) return false;
        if (reads[1].revents != 0) return false;
        // Idle runs after a quiet 20 ms or once 20 ms have passed since the last call; a client
        // sending every 5 ms would otherwise keep the follower's time-outs from ever firing.
        if (follower_ && (ready == 0 || std::chrono::steady_clock::now() - lastIdle >=
                                            std::chrono::milliseconds(kFollowerIdleMs))) {
            follower_->idle();
            lastIdle = std::chrono::steady_clock::now();
        }
        if (ready == 0) continue;
        long count = receiveSome(reading, chunk.data(), chunk.size());
        {
            std::lock_guard lock(mutex_);
            // A count of zero or less is taken as the client's end: the flags flip and true sends
            // serve back to accept.
            if (count <= 0) {
                clientOpen_ = false;
                clientClosed_ = true;
                changed_.notify_all();
                return true;
            }
            received_.insert(received_.end(), chunk.begin(), chunk.begin() + count);
        }
        changed_.notify_all();
        // The follower is called after the lock is released, so it can call the host's methods
        // that take mutex_ without deadlocking.
        if (follower_) follower_->clientBytes(std::span(chunk.data(), static_cast<std::size_t>(count)));
    }
}

bool ScriptedHost::waitUntil(std::chrono::milliseconds limit, auto ready) {
    std::unique_lock lock(mutex_);
    // wait_for with a predicate rechecks it on every wake and returns its value at the end, so
    // false means the limit passed without the condition.
    return changed_.wait_for(lock, limit, ready);
}

bool ScriptedHost::waitForClient(std::chrono::milliseconds limit) {
    return waitUntil(limit, [this] { return clientOpen_; });
}

bool ScriptedHost::waitForReceived(std::size_t count, std::chrono::milliseconds limit) {
    // received_ is never cleared here, so count is the total from every client since the host was
    // made.
    return waitUntil(limit, [&] { return received_.size() >= count; });
}

bool ScriptedHost::waitForClientClosed(std::chrono::milliseconds limit) {
    return waitUntil(limit, [this] { return clientClosed_; });
}

bool ScriptedHost::send(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(sendMutex_);
    // client_ is not reset when the client closes; it holds that descriptor until the next accept.
    return client_ && sendFull(client_.get(), bytes);
}

std::vector<std::uint8_t> ScriptedHost::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void ScriptedHost::closeClient() {
    std::lock_guard lock(sendMutex_);
    // Shutting down wakes the reading side, which then closes and records it.
    if (client_) ::shutdown(client_.get(), SHUT_RDWR);
}

}  // namespace kov::kovhost
