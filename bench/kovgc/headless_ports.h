// The window program's parts without a window: nothing is painted, no box
// is shown, no file or printer is opened. The session driver and the core
// run behind them exactly as behind the Qt window.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_status.h"
#include "common/settings_store.h"
#include "kovgc/emulation/display.h"
#include "kovgc/emulation/font_fitting.h"
#include "kovgc/session/window_seam.h"
#include "kovgc/session/printer_outputs.h"
#include "kovgc/session/repaint_collector.h"
#include "kovgc/session/session_driver.h"
#include "kovgc/session/tick_clock.h"

namespace kov::bench {

// A desktop of 1920 x 1080 with a window frame as a common window system
// draws it.
inline constexpr gc::DisplayEnvironment kDesktop{1920, 1040, 8, 60};

// A fixed-pitch font that measures exactly what was asked for.
class ExactFont final : public gc::FontMeasure {
public:
    gc::FontMetrics measure(const gc::FontRequest& request) override { return {request.height, request.width}; }
};

// Printer jobs and files cannot be opened; the stream never asks for them.
class NoOutputs final : public OutputPorts {
public:
    OpenedOutput createNew(const std::string&) override { return {nullptr, false, file_status::kCreateFailed}; }
    OpenedOutput createOrEmpty(const std::string&) override { return {nullptr, false, file_status::kCreateFailed}; }
    OpenedOutput openPrinter() override { return {nullptr, false, file_status::kCreateFailed}; }
};

// Settings kept in memory for the run, as the settings file would keep them.
class MemorySettings final : public SettingsStore {
public:
    std::optional<std::string> get(std::string_view name) const override {
        auto found = values_.find(std::string(name));
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }
    void set(std::string_view name, std::string_view value) override { values_[std::string(name)] = value; }

private:
    std::map<std::string, std::string> values_;
};

// Every part with its no-op defaults.
struct HeadlessPorts {
    MemorySettings settings;
    SessionWindow window;
    TerminalSurface surface;
    gc::DisplayWindow displayWindow;
    ExactFont font;
    TickClock clock;  // the real steady clock
    NoOutputs outputs;
    ServiceWindow serviceWindow;

    SessionPorts sessionPorts() {
        return {settings, window, surface, displayWindow, font, clock, outputs, serviceWindow};
    }
};

// The start of a client on the desktop above that connects at once, in
// Telnet mode (or Kov-Term mode), to a host of the profile.
inline StartConfig connectingStart(const std::string& address, bool telnet, gc::HostProfile profile) {
    StartConfig config;
    config.fallbackInstallDirectory = "/nonexistent/kovgc-bench/";
    config.environment = kDesktop;
    config.connectAtStart = ConnectRequest{"bench", address, telnet, profile};
    return config;
}

}  // namespace kov::bench
