// Where kovnet turns a password into the 32-byte hash that the login frame
// carries: the server's own transform, so that both sides agree.
#pragma once

#include <optional>
#include <string_view>

#include "tools/kovnetclient/frames.h"

namespace kov::kovnet {

// nullopt when the password is longer than the 32 bytes the transform takes.
std::optional<netclient::PasswordHash> hashPassword(std::string_view password);

}  // namespace kov::kovnet
