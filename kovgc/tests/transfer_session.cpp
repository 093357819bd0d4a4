/*
 * Runs the real session driver and a real Connection from the test thread. The driver reaches the
 * connection through this object as its connector, and the connection reports back through it as
 * its events. connectEnded parks each connect outcome under a mutex, and the next tick hands it to
 * the driver, so the connection's side never calls the driver itself.
 */
#include "transfer_session.h"

#include <thread>

#include "kovgc/session/app_settings.h"

namespace kov::testing {

namespace {

using Clock = std::chrono::steady_clock;
// Faster than the window's 25 ms so that the tests run briskly; the tick
// does the same work whatever its period.
constexpr auto kTestTickPeriod = std::chrono::milliseconds(2);
constexpr auto kFastTimeStep = std::chrono::milliseconds(100);

}  // namespace

TransferSession::TransferSession(const std::string& downloadDirectory) {
    settings_.set(settings::kDownloadDirectory, downloadDirectory);
    driver_ = std::make_unique<SessionDriver>(SessionPorts{settings_, window_, surface_, displayWindow_, measure_,
                                                           clock_, outputs_, serviceWindow_});
    ConnectionEvents& events = *this;
    connection_ = std::make_unique<Connection>(driver_->dataPath().receivePath(), events);
    Connector& connector = *this;
    driver_->attachConnector(connector);
}

TransferSession::~TransferSession() {
    // The connection's threads stop before the driver and its link go.
    connection_->disconnect();
    connection_.reset();
}

bool TransferSession::start(std::uint16_t port) {
    driver_->start({"/nonexistent-kov-install/", testEnvironment(),
                    ConnectRequest{"host", "127.0.0.1:" + std::to_string(port), false}});
    return runUntil([this] { return driver_->connected(); }, std::chrono::seconds(10));
}

// The loop is bounded by wall time, not by the skewed clock. With fastTime and a 1 s limit, each
// pass sleeps at least 2 ms, so there are at most about 500 ticks, and the client's clock can move
// up to about 50 s ahead.
bool TransferSession::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, bool fastTime) {
    const auto until = Clock::now() + limit;
    for (;;) {
        tickOnce();
        if (done()) return true;
        if (Clock::now() >= until) return false;
        if (fastTime) clock_.skew += kFastTimeStep;
        std::this_thread::sleep_for(kTestTickPeriod);
    }
}

void TransferSession::menu(CommandId id) {
    driver_->nonClientPress();
    driver_->command(static_cast<int>(id));
}

void TransferSession::tickOnce() {
    std::optional<ConnectOutcome> outcome;
    {
        std::lock_guard lock(eventsMutex_);
        // Taking the outcome also clears it, so each outcome reaches the driver once, and the
        // driver is called only after the lock is released.
        outcome = std::exchange(connectOutcome_, std::nullopt);
    }
    if (outcome) driver_->connectEnded(*outcome);
    driver_->tick();
}

void TransferSession::connectEnded(const ConnectOutcome& outcome) {
    std::lock_guard lock(eventsMutex_);
    connectOutcome_ = outcome;
}

}  // namespace kov::testing
