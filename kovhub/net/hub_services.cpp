/*
 * Adapts the network front's event sink and login decider to the hub's event log and login
 * decision. The static_asserts tie the front's numeric event classes and hash size to the hub's,
 * and the cast in log relies on them.
 */
#include "kovhub/net/hub_services.h"

namespace kov::net {

static_assert(event_class::kThreads == static_cast<std::uint32_t>(hub::EventClass::Threads));
static_assert(event_class::kMiscellaneous == static_cast<std::uint32_t>(hub::EventClass::MiscServices));
static_assert(event_class::kInputOutput == static_cast<std::uint32_t>(hub::EventClass::IoServices));
static_assert(event_class::kAuthentication == static_cast<std::uint32_t>(hub::EventClass::Authentication));
static_assert(kPasswordHashSize == hub::kPasswordHashSize);

void EventLogSink::log(std::uint32_t eventClass, std::string_view message) {
    // The message is ready-made text: it goes in as an argument, never as a format.
    const int length = static_cast<int>(message.size());
    // kAlways has no hub class of its own and goes to logAlways; every other class is cast
    // directly to hub::EventClass.
    if (eventClass == event_class::kAlways)
        log_.logAlways("%.*s", length, message.data());
    else
        log_.log(static_cast<hub::EventClass>(eventClass), "%.*s", length, message.data());
}

Status AccountsLoginDecider::decide(const LoginRequest& login) {
    // The three login fields are handed on as they are, and the hub's status comes back unchanged.
    return hub::decideLogin({login.user, login.passwordHash, login.peerAddress}, lists_, configuration_, log_);
}

}  // namespace kov::net
