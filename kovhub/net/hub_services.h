// The server's own login decision and event log behind the interfaces that
// the network front declares.
#pragma once

#include "kovhub/accounts/account_lists.h"
#include "kovhub/accounts/login_decision.h"
#include "kovhub/log/configuration.h"
#include "kovhub/log/event_log.h"
#include "kovhub/net/services.h"

namespace kov::net {

class EventLogSink final : public EventSink {
public:
    explicit EventLogSink(hub::EventLog& log) : log_(log) {}
    void log(std::uint32_t eventClass, std::string_view message) override;

private:
    hub::EventLog& log_;
};

class AccountsLoginDecider final : public LoginDecider {
public:
    // All three outlive the decider; the lists and the configuration are
    // changed by the user-interface thread only.
    AccountsLoginDecider(const hub::AccountLists& lists, const hub::Configuration& configuration, hub::EventLog& log)
        : lists_(lists), configuration_(configuration), log_(log) {}
    Status decide(const LoginRequest& login) override;

private:
    const hub::AccountLists& lists_;
    const hub::Configuration& configuration_;
    hub::EventLog& log_;
};

}  // namespace kov::net
