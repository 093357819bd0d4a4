// Recording fakes for the session driver's tests: a window that writes down
// the operations it is asked for, a connection that records, an injected
// clock, and a driver put together over them with settings in a map.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kovgc/session/session_driver.h"
#include "screen_test_fakes.h"

namespace kov::testing {

// Each call that carries text becomes one string of the form "verb text" in events, for example
// errorBox("No host") records "error No host". Tests check these with saw() for an exact match or
// with count() for a leading match. Menu state, the site choice and colour design calls are kept
// in fields instead.
class RecordingWindow : public SessionWindow {
public:
    std::vector<std::string> events;
    // The desktop's download folder, as the window system tells it.
    std::string desktopDownloads;
    // A later call for the same position overwrites the earlier one, so the map holds only the
    // last state set for each position.
    std::map<int, bool> menuEnabled;  // menu bar position -> enabled
    // chooseSite hands this back unchanged every time it is called, and it is empty unless the
    // test sets it.
    std::optional<SiteRecord> siteToChoose;
    int sitesOpened = 0;
    int coloursDesigned = 0;

    void errorBox(std::string_view text) override { events.push_back("error " + std::string(text)); }
    void noteBox(std::string_view text) override { events.push_back("note " + std::string(text)); }
    void passingNote(std::string_view text) override { events.push_back("passing note " + std::string(text)); }
    std::string desktopDownloadFolder() const override { return desktopDownloads; }
    void setTitle(std::string_view title) override { events.push_back("title " + std::string(title)); }
    void enableMenuPosition(int position, bool enabled) override { menuEnabled[position] = enabled; }
    void showConnecting(std::string_view text) override { events.push_back("connecting " + std::string(text)); }
    void closeConnecting() override { events.push_back("close connecting"); }
    std::optional<SiteRecord> chooseSite(SitesDialog&) override {
        ++sitesOpened;
        return siteToChoose;
    }
    void designColours(gc::AttributeDesign&) override { ++coloursDesigned; }
    void openHelp(const std::string& path) override { events.push_back("help " + path); }
    // Commands are recorded by their integer value, so a test builds the expected string from
    // static_cast<int> of the CommandId.
    void postCommand(CommandId id) override { events.push_back("post " + std::to_string(static_cast<int>(id))); }
    void startTick() override { events.push_back("start tick"); }
    void stopTick() override { events.push_back("stop tick"); }
    void quit(int code) override { events.push_back("quit " + std::to_string(code)); }

    bool saw(const std::string& event) const {
        for (const std::string& e : events)
            if (e == event) return true;
        return false;
    }
    // Events that begin with `prefix`.
    std::size_t count(const std::string& prefix) const {
        std::size_t found = 0;
        for (const std::string& e : events) found += e.starts_with(prefix) ? 1 : 0;
        return found;
    }
};

// Requests, cancels and disconnects are only recorded or counted here; no connection is made, and
// a test ends a connect itself through SessionDriver::connectEnded.
class RecordingConnector : public Connector {
public:
    std::vector<ConnectRequest> requests;
    int cancels = 0;
    int disconnects = 0;
    std::string sent;  // every burst, in order

    void connect(const ConnectRequest& request) override { requests.push_back(request); }
    void cancelConnect() override { ++cancels; }
    void disconnect() override { ++disconnects; }
    // Every byte is appended to sent and the full size is reported as taken, so the sender never
    // sees a partial write.
    std::size_t sendRaw(std::span<const std::uint8_t> bytes) override {
        sent.append(bytes.begin(), bytes.end());
        return bytes.size();
    }
};

// Time moves only when the test says so, or by `step` on every reading.
class FakeClock : public TickClock {
public:
    // This is mutable so that the const now() can advance it. Each reading returns the time before
    // the step is added: with a step of 1 ms, successive readings give 0, 1 ms and 2 ms. With the
    // default step of zero, time stays frozen.
    mutable std::chrono::steady_clock::time_point current{};
    std::chrono::microseconds step{0};
    int second = 0;

    std::chrono::steady_clock::time_point now() const override {
        const auto reading = current;
        current += step;
        return reading;
    }
    int secondOfDay() const override { return second; }
};

// Cells as large as asked for.
class ExactFontMeasure : public gc::FontMeasure {
public:
    // The metrics are built as {height, width} straight from the request, so a cell is exactly the
    // size asked for.
    gc::FontMetrics measure(const gc::FontRequest& request) override { return {request.height, request.width}; }
};

// Files and printer jobs kept in memory, by path ("printer" for jobs).
class MemoryOutputs : public OutputPorts {
public:
    std::map<std::string, std::string> files;

    OpenedOutput createNew(const std::string& path) override { return open(path); }
    OpenedOutput createOrEmpty(const std::string& path) override { return open(path); }
    OpenedOutput openPrinter() override { return open("printer"); }

private:
    class Sink : public OutputSink {
    public:
        // The sink keeps a reference to the map's string. Inserting other keys into a std::map
        // does not move existing entries, so the reference holds while the MemoryOutputs lives and
        // the entry stays.
        explicit Sink(std::string& into) : into_(into) {}
        Status write(std::span<const std::uint8_t> bytes) override {
            into_.append(bytes.begin(), bytes.end());
            return kSuccess;
        }
        Status finish() override { return kSuccess; }

    private:
        std::string& into_;
    };
    OpenedOutput open(const std::string& path) {
        // Opening clears any earlier content at that path. createNew and createOrEmpty therefore
        // act alike here, and each new printer job replaces the last.
        files[path].clear();
        return {std::make_unique<Sink>(files[path]), false, kSuccess};
    }
};

// Partial and full updates add to the same counter, so a test sees how many repaints happened, not
// how large they were.
class CountingSurface : public TerminalSurface {
public:
    int updates = 0;
    int beeps = 0;
    void updateCells(const gc::CellRect&) override { ++updates; }
    void updateAll() override { ++updates; }
    void beep() override { ++beeps; }
};

inline gc::DisplayEnvironment testEnvironment() { return {1280, 1024, 0, 40}; }

// Every port is declared before driver, so each is constructed before the driver and destroyed
// after it, because members are destroyed in reverse order.
struct DriverRig {
    gc::testing::MapSettings settings;
    RecordingWindow window;
    CountingSurface surface;
    gc::DisplayWindow displayWindow;
    ExactFontMeasure measure;
    FakeClock clock;
    RecordingConnector connector;
    MemoryOutputs outputs;
    ServiceWindow serviceWindow;
    std::unique_ptr<SessionDriver> driver;

    // Only the driver is built and the connector attached here; nothing runs until start() is
    // called.
    DriverRig() {
        driver = std::make_unique<SessionDriver>(
            SessionPorts{settings, window, surface, displayWindow, measure, clock, outputs, serviceWindow});
        driver->attachConnector(connector);
    }

    // The install directory defaults to a folder that holds nothing.
    void start(std::optional<ConnectRequest> connectAtStart = std::nullopt,
               std::string install = "/nonexistent-kov-install/") {
        driver->start({std::move(install), testEnvironment(), std::move(connectAtStart)});
    }

    // Started and connected to a host in the given mode.
    void startConnected(bool telnet) {
        // connectEnded with kSuccess stands for the connection completing, since the recording
        // connector only stores the request.
        start(ConnectRequest{"host", "127.0.0.1:1", telnet});
        driver->connectEnded({kSuccess, 0});
    }

    void hostSends(std::string_view bytes) {
        // Bytes are pushed straight into the receive ring as if the host had sent them, and the
        // result of push is not checked. They reach the screen only on a later tick().
        for (char byte : bytes) driver->dataPath().receivePath().ring.push(static_cast<std::uint8_t>(byte));
    }

    // Reads count cells of the given row, starting at column 0; the default width is 10.
    std::string screenRow(int row, int count = 10) const { return gc::testing::rowText(driver->model(), row, 0, count); }
};

}  // namespace kov::testing
