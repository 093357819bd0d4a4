// What the network front is handed by the server: the protocol's services
// and the limits that all connections share.
#pragma once

#include "kovhub/net/listen_address.h"
#include "kovhub/net/login_throttle.h"
#include "kovhub/net/reply_budget.h"
#include "kovhub/protocol/services.h"

namespace kov::hub {
class CheckedAllocator;
}

namespace kov::net {

// The services one server hands to all its connections; they outlive it.
struct ServerServices {
    LoginDecider& loginDecider;
    EventSink& events;
    Operations& operations;
    // Where frames and buffers take their memory from.
    hub::CheckedAllocator& memory;
    // Names the listener's address when it is a host name.
    HostResolver& resolver;
    // The memory all connections' output buffers may hold together; none: no limit.
    ReplyBudget* replyBudget = nullptr;
    // Failed logins per address, which slow that address down; none: no delay.
    LoginThrottle* loginThrottle = nullptr;
};

}  // namespace kov::net
