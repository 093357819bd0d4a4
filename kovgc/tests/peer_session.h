// A kovgc session core against a real peer: the session driver over
// recording window fakes, with the real POSIX connection (connect thread,
// receiver thread) behind it. The test thread plays the window program: it
// runs the tick, hands over the network threads' events and types keys.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "driver_fakes.h"
#include "kovgc/session/connection_posix.h"

namespace kov::testing {

// The screen model's rows are 80 columns wide here, as the interpreters address them.
inline constexpr int kPeerRows = 25;
inline constexpr int kPeerColumns = 80;

class PeerSession final : private ConnectionEvents, private Connector {
public:
    PeerSession();
    ~PeerSession() override;
    PeerSession(const PeerSession&) = delete;
    PeerSession& operator=(const PeerSession&) = delete;

    // Starts the driver in Telnet mode (or Kov-Term mode), connecting to
    // `address` at start.
    void start(const std::string& address, bool telnet = true, gc::HostProfile profile = gc::HostProfile::Kov32);

    // Ticks until `done` holds or `limit` has passed; true when it held.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Ticks until the screen has not changed for `quiet` and no host bytes
    // wait in the rings, or `limit` has passed; true when it settled.
    bool runUntilSettled(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);

    // Presses and releases the keys of a US PC keyboard that type `text`
    // ("\r" is Enter), with Shift where the character needs it.
    void type(std::string_view text);
    // Presses and releases one key.
    void stroke(PcKey key);

    bool connected() const { return driver_->connected(); }
    bool hostDisconnected() const { return disconnectedSeen_; }
    // Repaints the window was asked for: each tick that changed the screen.
    int repaints() const { return surface_.updates; }
    // Every byte the client sent to the host, in order.
    const std::string& sent() const { return sent_; }

    SessionDriver& driver() { return *driver_; }
    const gc::ScreenModel& model() const { return driver_->model(); }
    const RecordingWindow& window() const { return window_; }
    // Printer files and jobs, by path.
    const MemoryOutputs& outputs() const { return outputs_; }

    // Characters of a screen row, columns 1-80.
    std::string row(int row) const;
    // Some screen row holds `text`.
    bool shows(std::string_view text) const;
    // The rows, one per line: what a failed expectation prints.
    std::string screenText() const;

private:
    // ConnectionEvents, on the network threads: kept for the test thread.
    void connectEnded(const ConnectOutcome& outcome) override;
    void serverDisconnected() override;
    // Connector, on the test thread.
    void connect(const ConnectRequest& request) override { connection_->connect(request); }
    void cancelConnect() override { connection_->cancelConnect(); }
    void disconnect() override { connection_->disconnect(); }
    std::size_t sendRaw(std::span<const std::uint8_t> bytes) override;

    void tickOnce();
    void key(KeyAction action, PcKey key);

    gc::testing::MapSettings settings_;
    RecordingWindow window_;
    CountingSurface surface_;
    gc::DisplayWindow displayWindow_;
    ExactFontMeasure measure_;
    TickClock clock_;
    MemoryOutputs outputs_;
    ServiceWindow serviceWindow_;
    std::unique_ptr<SessionDriver> driver_;
    std::unique_ptr<Connection> connection_;

    std::mutex eventsMutex_;
    std::optional<ConnectOutcome> connectOutcome_;
    bool disconnectPending_ = false;
    bool disconnectedSeen_ = false;
    std::string sent_;
};

}  // namespace kov::testing
