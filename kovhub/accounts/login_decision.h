// The login decision taken on the first frame of every connection.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/status.h"
#include "kovhub/accounts/account_lists.h"
#include "kovhub/log/configuration.h"
#include "kovhub/log/event_log.h"

namespace kov::hub {

// Unknown user or wrong password; the event log tells them apart.
inline constexpr Status kLoginRefused = 0x30010177;

struct LoginRequest {
    std::string_view userName;                               // from the login frame, without its NUL
    std::span<const std::uint8_t, kPasswordHashSize> hash;  // from the login frame
    std::uint32_t peerAddress = 0;                           // socket-layer order
};

// 0 (serve) when accounting is off, when the peer is a trusted address, or
// when the user is known and the hash is the account's; kLoginRefused
// otherwise. Logs the steps it takes in their event classes.
Status decideLogin(const LoginRequest& request, const AccountLists& lists, const Configuration& configuration,
                   EventLog& log);

}  // namespace kov::hub
