// The client core without sockets, threads or tick: the same data path,
// screen model and display that the session driver puts together, fed a
// byte stream straight from memory in one thread through the receive stage
// and pumped by the same loop as the tick.
#pragma once

#include <cstdint>
#include <span>

#include "bench/kovgc/headless_ports.h"
#include "kovgc/emulation/screen_model.h"
#include "kovgc/session/data_path.h"
#include "kovgc/session/receive_stage.h"

namespace kov::bench {

class DirectCore {
public:
    // A Kov-32 host's core, or a UTF-8 host's (no link coding, UTF-8 text).
    explicit DirectCore(gc::HostProfile profile = gc::HostProfile::Kov32);
    DirectCore(const DirectCore&) = delete;
    DirectCore& operator=(const DirectCore&) = delete;

    // Interprets the whole stream in pieces of the size of a socket read.
    void feed(std::span<const std::uint8_t> stream);

    const gc::ScreenModel& model() const { return model_; }

private:
    HeadlessPorts ports_;
    LinkEvents linkEvents_;
    RepaintCollector collector_{ports_.surface};
    gc::ScreenModel model_{gc::ColourTables{}, &collector_};
    gc::Display display_{model_, ports_.settings, ports_.displayWindow};
    DataPath path_{model_, linkEvents_, &display_};
    ReceiveStage stage_{path_.receivePath()};
    TickClock clock_;
};

}  // namespace kov::bench
