// The password hash: the 32-byte transform of an upper-cased, zero-padded
// password. Nodes compute the same transform and send its result when they
// log in; the server stores and compares hashes only, never passwords.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kov::hub {

inline constexpr std::size_t kPasswordHashSize = 32;
// The hash works on a 32-byte field; a longer password does not fit in it.
inline constexpr std::size_t kMaxPasswordLength = 32;

using PasswordHash = std::array<std::uint8_t, kPasswordHashSize>;

// The hash of `password`, or nullopt when it is longer than
// kMaxPasswordLength. Letters a-z count as A-Z. Safe to call from any thread.
std::optional<PasswordHash> hashPassword(std::string_view password);

}  // namespace kov::hub
