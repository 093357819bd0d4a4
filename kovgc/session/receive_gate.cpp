/*
 * Keeps the closing reasons as bits changed under one mutex, so a waiter cannot miss a change:
 * pause sets a bit, resume clears it and wakes waiters, and stop wakes them for good until
 * restart.
 */
#include "kovgc/session/receive_gate.h"

namespace kov {

void ReceiveGate::pause(GateReason reason) {
    std::lock_guard lock(mutex_);
    // No wake is needed here, because closing never lets a waiter go.
    reasons_.fetch_or(static_cast<unsigned>(reason), std::memory_order_acq_rel);
}

void ReceiveGate::resume(GateReason reason) {
    {
        std::lock_guard lock(mutex_);
        reasons_.fetch_and(~static_cast<unsigned>(reason), std::memory_order_acq_rel);
    }
    changed_.notify_all();
}

bool ReceiveGate::waitOpen() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || reasons_.load(std::memory_order_acquire) == 0; });
    return !stopped_;
}

void ReceiveGate::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

void ReceiveGate::restart() {
    std::lock_guard lock(mutex_);
    stopped_ = false;
}

}  // namespace kov
