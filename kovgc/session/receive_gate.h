// The receive gate: a manual-reset event that holds the receiver thread back
// while a ring it feeds is nearly full. Two rings can close it, each for its
// own reason; it opens again only when neither reason holds, so the printer
// draining cannot let the receiver flood a receive ring that is still full.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace kov {

enum class GateReason : unsigned {
    ReceiveRing = 1,
    PrinterRing = 2,
};

class ReceiveGate {
public:
    // Closing and reopening for a reason that is already in that state does
    // nothing.
    void pause(GateReason reason);
    void resume(GateReason reason);

    bool isPaused(GateReason reason) const {
        return (reasons_.load(std::memory_order_acquire) & static_cast<unsigned>(reason)) != 0;
    }
    bool isOpen() const { return reasons_.load(std::memory_order_acquire) == 0; }

    // Blocks while the gate is closed. False once the gate is stopped, which
    // tells the waiting thread to end.
    bool waitOpen();

    // Releases every waiter for good (connection ending); restart() readies
    // the gate for the next connection, keeping its reasons.
    void stop();
    void restart();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<unsigned> reasons_{0};
    bool stopped_ = false;
};

}  // namespace kov
