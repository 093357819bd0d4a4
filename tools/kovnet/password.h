// The seam where kovnet turns a password into the 32-byte hash that the login
// frame carries. The transform is the server's own (its accounts library);
// until kovnet links it, no hash can be made here and --hash must be used.
#pragma once

#include <optional>
#include <string_view>

#include "tools/kovnetclient/frames.h"

namespace kov::kovnet {

std::optional<netclient::PasswordHash> hashPassword(std::string_view password);

}  // namespace kov::kovnet
