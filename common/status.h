// The 32-bit status code that every operation of every Kov program returns.
//   bits 28..31  severity (1 information, 2 warning/success notice, 3 error, 4 severe)
//   bits 16..23  facility
//   bits  0..15  message number
// 0 means success.
#pragma once

#include <cstdint>

namespace kov {

using Status = std::uint32_t;

inline constexpr Status kSuccess = 0;

enum class Severity : std::uint8_t {
    Information = 1,
    Warning = 2,
    Error = 3,
    Severe = 4,
};

namespace facility {
inline constexpr std::uint8_t kFileServices = 1;
inline constexpr std::uint8_t kEditor = 3;
inline constexpr std::uint8_t kScreenManager = 4;
inline constexpr std::uint8_t kLister = 10;
inline constexpr std::uint8_t kDateTime = 12;
inline constexpr std::uint8_t kParser = 30;
}  // namespace facility

constexpr Status makeStatus(Severity severity, std::uint8_t facility, std::uint16_t number) {
    return (static_cast<Status>(severity) & 0xF) << 28 | static_cast<Status>(facility) << 16 | number;
}

constexpr unsigned severityOf(Status status) { return status >> 28; }
constexpr unsigned facilityOf(Status status) { return (status >> 16) & 0xFF; }
constexpr unsigned messageNumberOf(Status status) { return status & 0xFFFF; }

}  // namespace kov
