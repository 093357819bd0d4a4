#include "tools/kovnet/password.h"

#include "kovhub/accounts/password_hash.h"

namespace kov::kovnet {

static_assert(netclient::kPasswordHashSize == hub::kPasswordHashSize);

std::optional<netclient::PasswordHash> hashPassword(std::string_view password) {
    return hub::hashPassword(password);
}

}  // namespace kov::kovnet
