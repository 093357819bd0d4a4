/*
 * Drives a session core from the test thread in place of the window program. Connection threads
 * report through connectEnded and serverDisconnected, which only store the event under a mutex.
 * Each tick then takes the stored events and hands them to the driver before ticking it. Keys go
 * to the driver as press and release pairs, bytes the driver sends pass through sendRaw to the
 * connection and are recorded, and the screen is read back as text rows.
 */
#include "peer_session.h"

#include <algorithm>
#include <thread>

namespace kov::testing {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How far a tick moves the clock when time runs fast.
constexpr auto kFastTimeStep = 100ms;

// The printing keys of a US PC keyboard: the key, its character, and its
// character with Shift, as the keycaps show them.
struct LayoutKey {
    // The key pressed to produce either character.
    PcKey key;
    char plain;
    char shifted;
};

// type() scans this table in order and uses the first entry matching a character. Space and Enter
// carry the same character in both columns, so they always match as plain and never get Shift.
constexpr LayoutKey kUsLayout[] = {
    {PcKey::Grave, '`', '~'},     {PcKey::Digit1, '1', '!'},      {PcKey::Digit2, '2', '@'},
    {PcKey::Digit3, '3', '#'},    {PcKey::Digit4, '4', '$'},      {PcKey::Digit5, '5', '%'},
    {PcKey::Digit6, '6', '^'},    {PcKey::Digit7, '7', '&'},      {PcKey::Digit8, '8', '*'},
    {PcKey::Digit9, '9', '('},    {PcKey::Digit0, '0', ')'},      {PcKey::Minus, '-', '_'},
    {PcKey::Equal, '=', '+'},     {PcKey::Q, 'q', 'Q'},           {PcKey::W, 'w', 'W'},
    {PcKey::E, 'e', 'E'},         {PcKey::R, 'r', 'R'},           {PcKey::T, 't', 'T'},
    {PcKey::Y, 'y', 'Y'},         {PcKey::U, 'u', 'U'},           {PcKey::I, 'i', 'I'},
    {PcKey::O, 'o', 'O'},         {PcKey::P, 'p', 'P'},           {PcKey::LeftBracket, '[', '{'},
    {PcKey::RightBracket, ']', '}'}, {PcKey::Backslash, '\\', '|'}, {PcKey::A, 'a', 'A'},
    {PcKey::S, 's', 'S'},         {PcKey::D, 'd', 'D'},           {PcKey::F, 'f', 'F'},
    {PcKey::G, 'g', 'G'},         {PcKey::H, 'h', 'H'},           {PcKey::J, 'j', 'J'},
    {PcKey::K, 'k', 'K'},         {PcKey::L, 'l', 'L'},           {PcKey::Semicolon, ';', ':'},
    {PcKey::Apostrophe, '\'', '"'}, {PcKey::Z, 'z', 'Z'},         {PcKey::X, 'x', 'X'},
    {PcKey::C, 'c', 'C'},         {PcKey::V, 'v', 'V'},           {PcKey::B, 'b', 'B'},
    {PcKey::N, 'n', 'N'},         {PcKey::M, 'm', 'M'},           {PcKey::Comma, ',', '<'},
    {PcKey::Period, '.', '>'},    {PcKey::Slash, '/', '?'},       {PcKey::Space, ' ', ' '},
    {PcKey::Enter, '\r', '\r'},
};

}  // namespace

// The fakes are declared before driver_, so they exist when the driver is built from references to
// them. The connection feeds the driver's receive path and reports to this object, and the driver
// sends through this object as its connector.
PeerSession::PeerSession(std::chrono::milliseconds tickPeriod) : tickPeriod_(tickPeriod) {
    driver_ = std::make_unique<SessionDriver>(SessionPorts{settings_, window_, surface_, displayWindow_, measure_,
                                                           clock_, outputs_, serviceWindow_});
    ConnectionEvents& events = *this;
    connection_ = std::make_unique<Connection>(driver_->dataPath().receivePath(), events);
    Connector& connector = *this;
    driver_->attachConnector(connector);
}

// connection_ is declared after driver_ and would be destroyed first anyway; the explicit
// disconnect and reset make the thread shutdown happen before any other member goes.
PeerSession::~PeerSession() {
    // The connection's threads stop before the driver and its link go.
    connection_->disconnect();
    connection_.reset();
}

// The install folder does not exist, so nothing the start reads can come from an installed copy.
void PeerSession::start(const std::string& address, bool telnet, gc::HostProfile profile, SiteAccess access) {
    driver_->start({"/nonexistent-kov-install/", testEnvironment(),
                    ConnectRequest{"peer", address, telnet, profile, std::move(access)}});
}

// The tick runs before the check, so `done` is tested at least once even with a zero limit. With
// fastTime, five ticks move the driver's clock 0.5 s ahead on top of real time.
bool PeerSession::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, bool fastTime) {
    const auto until = Clock::now() + limit;
    for (;;) {
        tickOnce();
        if (done()) return true;
        if (Clock::now() >= until) return false;
        if (fastTime) clock_.skew += kFastTimeStep;
        std::this_thread::sleep_for(tickPeriod_);
    }
}

// Any change on screen, or any host byte still waiting in the receive ring, restarts the quiet
// interval. A quiet of 50 ms therefore needs about ten unchanged ticks at 5 ms each.
bool PeerSession::runUntilSettled(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    std::string last = screenText();
    auto unchangedSince = Clock::now();
    return runUntil(
        [&] {
            std::string now = screenText();
            if (now != last || !driver_->dataPath().receivePath().ring.empty()) {
                last = std::move(now);
                unchangedSince = Clock::now();
                return false;
            }
            return Clock::now() - unchangedSince >= quiet;
        },
        limit);
}

// The events are taken under the lock and acted on outside it, so the network threads never wait
// on driver work and the driver is never called with the mutex held.
void PeerSession::tickOnce() {
    std::optional<ConnectOutcome> outcome;
    bool disconnected = false;
    {
        std::lock_guard lock(eventsMutex_);
        outcome = std::exchange(connectOutcome_, std::nullopt);
        disconnected = std::exchange(disconnectPending_, false);
    }
    // A connect outcome reaches the driver before this tick, so the tick already runs in the
    // connected state.
    if (outcome) driver_->connectEnded(*outcome);
    driver_->tick();
    // The receiver's last bytes are shown before the session ends.
    if (disconnected) {
        driver_->tick();
        driver_->serverDisconnected();
        disconnectedSeen_ = true;
    }
}

// Characters with no entry in the table, such as '\n' or non-ASCII bytes, are skipped without any
// key.
void PeerSession::type(std::string_view text) {
    for (char character : text) {
        for (const LayoutKey& layout : kUsLayout) {
            if (layout.plain != character && layout.shifted != character) continue;
            // Shift is used only when the plain character fails to match, so 'A' presses LeftShift
            // and releases it after the A key.
            const bool shift = layout.plain != character;
            if (shift) key(KeyAction::Press, PcKey::LeftShift);
            key(KeyAction::Press, layout.key);
            key(KeyAction::Release, layout.key);
            if (shift) key(KeyAction::Release, PcKey::LeftShift);
            break;
        }
    }
}

void PeerSession::key(KeyAction action, PcKey key) { driver_->keyEvent(action, key); }

void PeerSession::stroke(PcKey key) {
    this->key(KeyAction::Press, key);
    this->key(KeyAction::Release, key);
}

// The non-client press comes first, as a menu-bar click would, before the command arrives.
void PeerSession::menu(CommandId id) {
    driver_->nonClientPress();
    driver_->command(static_cast<int>(id));
}

// Runs on a network thread; a second outcome stored before the next tick replaces the first.
void PeerSession::connectEnded(const ConnectOutcome& outcome) {
    std::lock_guard lock(eventsMutex_);
    connectOutcome_ = outcome;
}

// Repeated disconnects before a tick merge into one.
void PeerSession::serverDisconnected() {
    std::lock_guard lock(eventsMutex_);
    disconnectPending_ = true;
}

// Only the bytes the connection accepted are recorded, so sent() holds exactly what went to the
// socket. A burst longer than socketTakesAtMost is cut short, and the caller sees the smaller
// count.
std::size_t PeerSession::sendRaw(std::span<const std::uint8_t> bytes) {
    const std::size_t taken = connection_->sendRaw(bytes.first(std::min(bytes.size(), socketTakesAtMost)));
    sent_.append(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    return taken;
}

std::string PeerSession::row(int row) const { return gc::testing::rowText(model(), row, 0, kPeerColumns); }

// Matches within a single row only, so text wrapped across two rows is not found.
bool PeerSession::shows(std::string_view text) const {
    for (int r = 0; r < kPeerRows; ++r)
        if (row(r).find(text) != std::string::npos) return true;
    return false;
}

std::string PeerSession::screenText() const {
    std::string text;
    for (int r = 0; r < kPeerRows; ++r) text += row(r) + "\n";
    return text;
}

}  // namespace kov::testing
