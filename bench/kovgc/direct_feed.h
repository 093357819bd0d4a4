// The client core without sockets, threads or tick: the session driver that
// the window program runs (data path, screen model, scrollback, display),
// behind the headless ports and connected to no socket, fed a byte stream
// straight from memory in one thread through the receive stage and pumped
// by the same loop as the tick.
#pragma once

#include <cstdint>
#include <span>

#include "bench/kovgc/headless_ports.h"
#include "kovgc/session/connector.h"
#include "kovgc/session/receive_stage.h"
#include "kovgc/session/session_driver.h"

namespace kov::bench {

class DirectCore final : private Connector {
public:
    // A Kov-32 host's core, or a UTF-8 host's (no link coding, UTF-8 text).
    explicit DirectCore(gc::HostProfile profile = gc::HostProfile::Kov32);
    DirectCore(const DirectCore&) = delete;
    DirectCore& operator=(const DirectCore&) = delete;

    // Interprets the whole stream in pieces of the size of a socket read.
    void feed(std::span<const std::uint8_t> stream);

    const gc::ScreenModel& model() const { return driver_.model(); }

private:
    // Connector: no host; what the client sends goes nowhere.
    void connect(const ConnectRequest&) override {}
    void cancelConnect() override {}
    void disconnect() override {}
    std::size_t sendRaw(std::span<const std::uint8_t> bytes) override { return bytes.size(); }

    HeadlessPorts ports_;
    SessionDriver driver_{ports_.sessionPorts()};
    ReceiveStage stage_{driver_.dataPath().receivePath()};
};

}  // namespace kov::bench
