// The terminal client with its real connection, run by the test thread,
// for file transfers against tools/kovhost's scripted host: the session
// driver over recording fakes whose dialogs give the answers the test sets,
// with a clock that the test can make run fast so that reply time-outs come
// in a fraction of a second.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "driver_fakes.h"
#include "kovgc/session/connection_posix.h"

namespace kov::testing {

// A steady clock that the test can move ahead.
class SkewedClock final : public TickClock {
public:
    std::chrono::steady_clock::time_point now() const override { return std::chrono::steady_clock::now() + skew; }
    std::chrono::steady_clock::duration skew{};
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

class TransferSession final : private ConnectionEvents, private Connector {
public:
    explicit TransferSession(const std::string& downloadDirectory);
    ~TransferSession() override;
    TransferSession(const TransferSession&) = delete;
    TransferSession& operator=(const TransferSession&) = delete;

    // Connects in Kov-Term mode to 127.0.0.1:port; true once connected.
    bool start(std::uint16_t port);
    // Ticks until `done` holds or `limit` has passed; true when it held.
    // With `fastTime` each tick moves the client's clock 0.1 s ahead.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, bool fastTime = false);
    // A menu command, as after a click on the menu bar.
    void menu(CommandId id);

    SessionDriver& driver() { return *driver_; }
    DialogWindow& window() { return window_; }
    gc::testing::MapSettings& settings() { return settings_; }
    int beeps() const { return surface_.beeps; }

private:
    void connectEnded(const ConnectOutcome& outcome) override;
    void serverDisconnected() override {}
    void connect(const ConnectRequest& request) override { connection_->connect(request); }
    void cancelConnect() override { connection_->cancelConnect(); }
    void disconnect() override { connection_->disconnect(); }
    std::size_t sendRaw(std::span<const std::uint8_t> bytes) override { return connection_->sendRaw(bytes); }
    void tickOnce();

    gc::testing::MapSettings settings_;
    DialogWindow window_;
    CountingSurface surface_;
    gc::DisplayWindow displayWindow_;
    ExactFontMeasure measure_;
    SkewedClock clock_;
    MemoryOutputs outputs_;
    ServiceWindow serviceWindow_;
    std::unique_ptr<SessionDriver> driver_;
    std::unique_ptr<Connection> connection_;

    std::mutex eventsMutex_;
    std::optional<ConnectOutcome> connectOutcome_;
};

}  // namespace kov::testing
