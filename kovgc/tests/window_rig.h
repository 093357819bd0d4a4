// The terminal window with its driver over recording fakes, started with a
// host given on the command line (so no "Kov Sites" is posted).
#pragma once

#include "driver_fakes.h"
#include "kovgc/platform/terminal_window.h"

namespace kov::testing {

struct WindowRig {
    explicit WindowRig(const ConnectRequest& atStart)
        : driver(SessionPorts{settings, window, window.surface(), window, window.fontMeasure(), clock, outputs,
                              window}) {
        window.attach(driver);
        driver.attachConnector(connector);
        driver.start({"/nonexistent-kov-install/", window.displayEnvironment(), atStart});
    }

    gc::testing::MapSettings settings;
    TickClock clock;
    RecordingConnector connector;
    MemoryOutputs outputs;
    gui::TerminalWindow window;
    SessionDriver driver;
};

}  // namespace kov::testing
