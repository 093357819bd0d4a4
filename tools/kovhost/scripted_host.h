// A scripted Kov-32 host on 127.0.0.1: it accepts one client at a time,
// records every byte the client sends, and sends what the script or test
// hands it. All waits are bounded, so a silent client cannot hang a test.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "common/posix_io.h"

namespace kov::kovhost {

// Follows the client's bytes as they come, on the host's own thread, and is
// called every few milliseconds while the client is quiet.
class HostListener {
public:
    virtual ~HostListener() = default;
    virtual void clientBytes(std::span<const std::uint8_t> bytes) = 0;
    virtual void idle() {}
};

class ScriptedHost {
public:
    ScriptedHost() = default;
    ~ScriptedHost();
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    // Set before listen(); it must outlive the host's thread.
    void setListener(HostListener* follower) { follower_ = follower; }

    // Listens on 127.0.0.1 (port 0: a free one). Returns 0 or an errno.
    int listen(std::uint16_t port = 0);
    std::uint16_t port() const { return port_; }

    bool waitForClient(std::chrono::milliseconds limit);
    // Waits until the client has sent at least `count` bytes in all.
    bool waitForReceived(std::size_t count, std::chrono::milliseconds limit);
    // Waits until the client has closed its side.
    bool waitForClientClosed(std::chrono::milliseconds limit);

    bool send(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> received() const;
    // Ends the client connection; the host keeps listening for the next.
    void closeClient();

private:
    void serve();
    // Reads the client until it closes; false when the host is stopping.
    bool readClient(int reading);
    bool waitUntil(std::chrono::milliseconds limit, auto ready);

    HostListener* follower_ = nullptr;
    UniqueFd listener_;
    UniqueFd stopEvent_;
    std::uint16_t port_ = 0;
    std::thread server_;

    // The client socket is replaced only at the next accept, under this lock,
    // so a send never meets a closed descriptor and recording never waits
    // for a send.
    std::mutex sendMutex_;
    UniqueFd client_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool clientOpen_ = false;
    bool clientClosed_ = false;
    std::vector<std::uint8_t> received_;
};

}  // namespace kov::kovhost
