/*
 * Reads the login frame's fields at fixed offsets and builds the five-word reply, which echoes the
 * frame's words at offsets 4 and 8 and carries the status.
 */
#include "kovhub/net/login.h"

#include <algorithm>

namespace kov::net {

LoginFrame parseLoginFrame(std::span<const std::uint8_t> frame) {
    auto field = frame.subspan(kLoginUserOffset, kLoginUserField);
    // The name ends at the first zero byte or at the end of the field, so a name that fills the
    // whole field needs no terminator.
    auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return LoginFrame{
        loadWord(frame.data() + kKindOffset),
        loadWord(frame.data() + kIdentifierOffset),
        std::string_view(reinterpret_cast<const char*>(field.data()), static_cast<std::size_t>(end - field.begin())),
        frame.subspan<kLoginHashOffset, kPasswordHashSize>(),
    };
}

std::array<std::uint8_t, kLoginReplySize> buildLoginReply(const LoginFrame& login, Status status) {
    std::array<std::uint8_t, kLoginReplySize> reply{};
    // The first word is the reply's own length, which counts itself; the last word stays zero.
    storeWord(&reply[0], kLoginReplySize);
    storeWord(&reply[4], login.word4);
    storeWord(&reply[8], login.word8);
    storeWord(&reply[12], status);
    storeWord(&reply[16], 0);
    return reply;
}

// Any refusal status passes through unchanged.
Status loginReplyStatus(Status decision) { return decision == kSuccess ? kLoginAccepted : decision; }

}  // namespace kov::net
