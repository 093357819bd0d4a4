// A kovgc session core against a real peer: the session driver over
// recording window fakes, with the real POSIX connection (connect thread,
// receiver thread) behind it. The test thread plays the window program: it
// runs the tick, hands over the network threads' events, types keys and
// picks menu commands, whose dialogs give the answers the test set. Its
// clock can be made to run fast, so that reply time-outs come in a fraction
// of a second.
#pragma once

#include <atomic>
#include <cstdint>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver_fakes.h"
#include "kovgc/session/connection_posix.h"

namespace kov::testing {

// The screen model's rows are 80 columns wide here, as the interpreters address them.
inline constexpr int kPeerRows = 25;
inline constexpr int kPeerColumns = 80;

// A steady clock that the test can move ahead, or stop: a loop that waits
// for the clock to pass a deadline then never ends, which a watching
// thread can tell (it starts the clock again).
class SkewedClock final : public TickClock {
public:
    std::chrono::steady_clock::time_point now() const override {
        const auto stopped = stoppedAt_.load();
        if (stopped != 0) return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(stopped));
        return std::chrono::steady_clock::now() + skew;
    }
    void stop() { stoppedAt_ = (std::chrono::steady_clock::now() + skew).time_since_epoch().count(); }
    void restart() { stoppedAt_ = 0; }
    std::chrono::steady_clock::duration skew{};

private:
    std::atomic<std::chrono::steady_clock::rep> stoppedAt_{0};
};

// The window's dialogs answer with what the test put here.
class DialogWindow final : public RecordingWindow {
public:
    std::optional<std::string> uploadFile;
    std::optional<std::string> downloadName;
    std::vector<std::optional<std::string>> folders;  // one answer per showing, in turn
    std::vector<std::string> uploadStartFolders;
    int folderDialogs = 0;

    std::optional<std::string> chooseUploadFile(const std::string& folder) override {
        uploadStartFolders.push_back(folder);
        return uploadFile;
    }
    std::optional<std::string> askDownloadName() override { return downloadName; }
    std::optional<std::string> chooseDownloadFolder() override {
        if (folderDialogs >= static_cast<int>(folders.size())) return std::nullopt;
        return folders[folderDialogs++];
    }
};

// Faster than the window's 25 ms so that the tests run briskly; the tick
// does the same work whatever its period.
inline constexpr std::chrono::milliseconds kPeerTickPeriod{5};

class PeerSession final : private ConnectionEvents, private Connector {
public:
    explicit PeerSession(std::chrono::milliseconds tickPeriod = kPeerTickPeriod);
    ~PeerSession() override;
    PeerSession(const PeerSession&) = delete;
    PeerSession& operator=(const PeerSession&) = delete;

    // Starts the driver in Telnet mode (or Kov-Term mode), connecting to
    // `address` at start. Settings the start reads are set before.
    void start(const std::string& address, bool telnet = true, gc::HostProfile profile = gc::HostProfile::Kov32,
               SiteAccess access = {});

    // Ticks until `done` holds or `limit` has passed; true when it held.
    // With `fastTime` each tick moves the client's clock 0.1 s ahead.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, bool fastTime = false);
    // Ticks until the screen has not changed for `quiet` and no host bytes
    // wait in the rings, or `limit` has passed; true when it settled.
    bool runUntilSettled(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);

    // Presses and releases the keys of a US PC keyboard that type `text`
    // ("\r" is Enter), with Shift where the character needs it.
    void type(std::string_view text);
    // Presses and releases one key.
    void stroke(PcKey key);
    // A menu command, as after a click on the menu bar.
    void menu(CommandId id);

    bool connected() const { return driver_->connected(); }
    bool hostDisconnected() const { return disconnectedSeen_; }
    // Repaints the window was asked for: each tick that changed the screen.
    int repaints() const { return surface_.updates; }
    int beeps() const { return surface_.beeps; }
    // Every byte the client sent to the host, in order.
    const std::string& sent() const { return sent_; }
    // The socket takes at most this many bytes of each burst, as a busy one
    // does: the sender keeps the rest for its next run.
    std::size_t socketTakesAtMost = SIZE_MAX;
    SkewedClock& clock() { return clock_; }

    SessionDriver& driver() { return *driver_; }
    const gc::ScreenModel& model() const { return driver_->model(); }
    DialogWindow& window() { return window_; }
    const DialogWindow& window() const { return window_; }
    gc::testing::MapSettings& settings() { return settings_; }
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
    DialogWindow window_;
    CountingSurface surface_;
    gc::DisplayWindow displayWindow_;
    ExactFontMeasure measure_;
    SkewedClock clock_;
    std::chrono::milliseconds tickPeriod_;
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
