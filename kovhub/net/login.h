// The login exchange: what the first frame of a connection says, and the
// 20-byte reply to it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/status.h"
#include "kovhub/net/services.h"
#include "kovhub/protocol/wire.h"

namespace kov::net {

// Views into a login frame of at least kLoginFrameMinimum bytes.
struct LoginFrame {
    std::uint32_t word4 = 0;  // echoed as the reply's second word
    std::uint32_t word8 = 0;  // echoed as the reply's third word
    std::string_view user;    // read only inside its 9-byte field
    std::span<const std::uint8_t, kPasswordHashSize> passwordHash;
};

// The frame must hold at least kLoginFrameMinimum bytes (the reader's bounds see to it).
LoginFrame parseLoginFrame(std::span<const std::uint8_t> frame);

std::array<std::uint8_t, kLoginReplySize> buildLoginReply(const LoginFrame& login, Status status);

// The status the node is told: the decider's success becomes kLoginAccepted.
Status loginReplyStatus(Status decision);

constexpr bool isLoginAccepted(Status status) { return status == kSuccess || status == kLoginAccepted; }

}  // namespace kov::net
