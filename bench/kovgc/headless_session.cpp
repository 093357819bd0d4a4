#include "bench/kovgc/headless_session.h"

#include <string>
#include <thread>

namespace kov::bench {

HeadlessSession::HeadlessSession()
    : driver_(ports_.sessionPorts()),
      connection_(driver_.dataPath().receivePath(), *this) {
    driver_.attachConnector(*this);
}

HeadlessSession::~HeadlessSession() { stop(); }

bool HeadlessSession::start(std::uint16_t port, std::chrono::milliseconds limit, bool telnet,
                            gc::HostProfile profile) {
    driver_.start(connectingStart("127.0.0.1:" + std::to_string(port), telnet, profile));
    nextTick_ = Clock::now();
    tickUntil([this] { return !driver_.connecting(); }, limit);
    return driver_.connected();
}

std::optional<Clock::time_point> HeadlessSession::tickUntil(const std::function<bool()>& done,
                                                            std::chrono::milliseconds limit) {
    const Clock::time_point giveUp = Clock::now() + limit;
    while (Clock::now() < giveUp && !lost_) {
        tickOnce();
        const Clock::time_point ended = Clock::now();
        if (done()) return ended;
    }
    return std::nullopt;
}

void HeadlessSession::tickOnce() {
    // A periodic timer: each tick is due one period after the last was due;
    // after a stall the schedule starts again from now.
    nextTick_ += kTickPeriod;
    const Clock::time_point now = Clock::now();
    if (nextTick_ < now - kTickPeriod) nextTick_ = now;
    std::this_thread::sleep_until(nextTick_);
    deliverEvents();
    const Clock::time_point began = Clock::now();
    driver_.tick();
    // The window's zero timer: with no events of its own to handle, a flood
    // goes on at once until it is taken or the next tick is due.
    while (driver_.floodGoesOn() && Clock::now() < nextTick_ + kTickPeriod) {
        deliverEvents();
        driver_.drainFlood();
    }
    const Clock::duration worked = Clock::now() - began;
    ++counts_.ticks;
    counts_.working += worked;
    if (worked > counts_.longest) counts_.longest = worked;
    if (worked >= kTickWorkBudget) ++counts_.budgetSpent;
}

void HeadlessSession::deliverEvents() {
    std::optional<ConnectOutcome> outcome;
    bool disconnected;
    {
        std::lock_guard lock(eventsMutex_);
        outcome.swap(connectOutcome_);
        disconnected = disconnected_;
        disconnected_ = false;
    }
    if (outcome) driver_.connectEnded(*outcome);
    if (disconnected) {
        lost_ = true;
        driver_.serverDisconnected();
    }
}

void HeadlessSession::connectEnded(const ConnectOutcome& outcome) {
    std::lock_guard lock(eventsMutex_);
    connectOutcome_ = outcome;
}

void HeadlessSession::serverDisconnected() {
    std::lock_guard lock(eventsMutex_);
    disconnected_ = true;
}

}  // namespace kov::bench
