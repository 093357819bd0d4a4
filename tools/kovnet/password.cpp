#include "tools/kovnet/password.h"

namespace kov::kovnet {

std::optional<netclient::PasswordHash> hashPassword(std::string_view /*password*/) { return std::nullopt; }

}  // namespace kov::kovnet
