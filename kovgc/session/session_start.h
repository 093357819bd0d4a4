// The session start record: 30 bytes sent raw on the socket right after a
// Kov-Term connection is made, telling the host the terminal's shape.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kov {

inline constexpr std::size_t kSessionStartSize = 30;

struct SessionStartFields {
    std::uint32_t flags = 0x00000619;
    std::uint8_t kind = 8;
    std::uint8_t rows = 25;
    std::uint8_t columns = 80;
};

// offset 0: flags, 4 bytes little-endian; 4: kind; 5: rows; 6: columns;
// 7..29: zero.
std::array<std::uint8_t, kSessionStartSize> buildSessionStart(const SessionStartFields& fields = {});

}  // namespace kov
