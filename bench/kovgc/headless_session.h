// The terminal client without a window: the session driver behind the
// headless ports, the POSIX connection, and a tick loop on the calling
// thread that runs the driver's tick every 25 ms by the real steady clock,
// as the window's precise timer does. Connection events raised on the
// network threads are handed to the driver between ticks, on this thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "bench/kovgc/headless_ports.h"
#include "kovgc/session/connection_posix.h"
#include "kovgc/session/connector.h"
#include "kovgc/session/session_driver.h"

namespace kov::bench {

using Clock = std::chrono::steady_clock;

// How the ticks went: how many ran, how long they worked, how many used
// the whole work budget.
struct TickCounts {
    long ticks = 0;
    long budgetSpent = 0;
    Clock::duration working{};
    Clock::duration longest{};
};

class HeadlessSession final : private ConnectionEvents, private Connector {
public:
    HeadlessSession();
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Starts the client with a connect to 127.0.0.1:port in Telnet mode (or
    // Kov-Term mode), to a host of the profile, and ticks until the connect
    // ended; false when it failed or took longer.
    bool start(std::uint16_t port, std::chrono::milliseconds limit, bool telnet = true,
               gc::HostProfile profile = gc::HostProfile::Kov32);

    // The settings the client reads at start.
    SettingsStore& settings() { return ports_.settings; }

    // Ticks until `done` holds after a tick; the moment that tick ended, or
    // none after `limit` or when the server disconnected.
    std::optional<Clock::time_point> tickUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

    // Shuts the client down, closing its connection.
    void stop() { driver_.shutdown(); }

    SessionDriver& driver() { return driver_; }
    const TickCounts& counts() const { return counts_; }

private:
    // ConnectionEvents: network threads.
    void connectEnded(const ConnectOutcome& outcome) override;
    void serverDisconnected() override;
    // Connector: the driver's thread.
    void connect(const ConnectRequest& request) override { connection_.connect(request); }
    void cancelConnect() override { connection_.cancelConnect(); }
    void disconnect() override { connection_.disconnect(); }
    std::size_t sendRaw(std::span<const std::uint8_t> bytes) override { return connection_.sendRaw(bytes); }

    void tickOnce();
    void deliverEvents();

    HeadlessPorts ports_;
    SessionDriver driver_;
    Connection connection_;
    Clock::time_point nextTick_{};
    TickCounts counts_;

    std::mutex eventsMutex_;
    std::optional<ConnectOutcome> connectOutcome_;
    bool disconnected_ = false;
    bool lost_ = false;
};

}  // namespace kov::bench
