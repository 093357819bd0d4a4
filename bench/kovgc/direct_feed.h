// The client core without the data path: the same screen model, display,
// Telnet layer and VT100 interpreter that the session driver puts together,
// fed a byte stream straight from memory in one thread, without sockets,
// rings or tick. The batches end at every scroll, as in the tick.
#pragma once

#include <cstdint>
#include <span>

#include "bench/kovgc/headless_ports.h"
#include "kovgc/emulation/screen_input.h"
#include "kovgc/emulation/screen_model.h"
#include "kovgc/session/host_screen_output.h"
#include "kovgc/session/link.h"

namespace kov::bench {

class DirectCore {
public:
    DirectCore();
    DirectCore(const DirectCore&) = delete;
    DirectCore& operator=(const DirectCore&) = delete;

    // Interprets the whole stream in pieces of the size the tick takes from
    // the screen ring.
    void feed(std::span<const std::uint8_t> stream);

    const gc::ScreenModel& model() const { return model_; }

private:
    HeadlessPorts ports_;
    LinkEvents linkEvents_;
    Link link_{linkEvents_};
    RepaintCollector collector_{ports_.surface};
    gc::ScreenModel model_{gc::ColourTables{}, &collector_};
    gc::Display display_{model_, ports_.settings, ports_.displayWindow};
    HostScreenOutput output_{link_, display_};
    gc::ScreenInput input_{model_, output_};
};

}  // namespace kov::bench
