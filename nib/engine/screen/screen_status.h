// Status codes of the screen manager (facility 4). The numbers are the rows
// of the screen manager's message texts; every code is severe except the two
// that only inform or warn.
#pragma once

#include "common/status.h"

namespace nib::status {

namespace screen_number {
inline constexpr std::uint16_t kWindowTooSmall = 1;
inline constexpr std::uint16_t kNoMemoryForWindow = 2;
inline constexpr std::uint16_t kInvalidWindowSet = 3;
inline constexpr std::uint16_t kInvalidColumns = 4;
inline constexpr std::uint16_t kMaximumWindows = 5;
inline constexpr std::uint16_t kInvalidWindowIndex = 6;
inline constexpr std::uint16_t kUnassignedWindowIndex = 7;
inline constexpr std::uint16_t kNoCurrentWindow = 8;
inline constexpr std::uint16_t kPositionOutsideWindow = 9;
inline constexpr std::uint16_t kInvalidScroll = 10;
inline constexpr std::uint16_t kInvalidTabStop = 11;
inline constexpr std::uint16_t kDuplicateInitialization = 12;
inline constexpr std::uint16_t kInvalidRows = 13;
}  // namespace screen_number

constexpr kov::Status screenStatus(kov::Severity severity, std::uint16_t number) {
    return kov::makeStatus(severity, kov::facility::kScreenManager, number);
}

// "Screen window too small"
inline constexpr kov::Status kWindowTooSmall = screenStatus(kov::Severity::Severe, screen_number::kWindowTooSmall);
// "Can't get memory to create screen window"
inline constexpr kov::Status kNoMemoryForWindow =
    screenStatus(kov::Severity::Severe, screen_number::kNoMemoryForWindow);
// "Invalid window set number specified"
inline constexpr kov::Status kInvalidWindowSet = screenStatus(kov::Severity::Severe, screen_number::kInvalidWindowSet);
// "Invalid left or right column specified"
inline constexpr kov::Status kInvalidColumns = screenStatus(kov::Severity::Severe, screen_number::kInvalidColumns);
// "Maximum windows already defined"
inline constexpr kov::Status kMaximumWindows = screenStatus(kov::Severity::Severe, screen_number::kMaximumWindows);
// "Invalid window index"
inline constexpr kov::Status kInvalidWindowIndex =
    screenStatus(kov::Severity::Severe, screen_number::kInvalidWindowIndex);
// "Unassigned window index"
inline constexpr kov::Status kUnassignedWindowIndex =
    screenStatus(kov::Severity::Severe, screen_number::kUnassignedWindowIndex);
// "No current window"
inline constexpr kov::Status kNoCurrentWindow = screenStatus(kov::Severity::Severe, screen_number::kNoCurrentWindow);
// "Position outside of window"
inline constexpr kov::Status kPositionOutsideWindow =
    screenStatus(kov::Severity::Severe, screen_number::kPositionOutsideWindow);
// "Invalid scroll"
inline constexpr kov::Status kInvalidScroll = screenStatus(kov::Severity::Severe, screen_number::kInvalidScroll);
// "Invalid tab stop requested"
inline constexpr kov::Status kInvalidTabStop = screenStatus(kov::Severity::Warning, screen_number::kInvalidTabStop);
// "Duplicate initialization of screen manager"
inline constexpr kov::Status kDuplicateInitialization =
    screenStatus(kov::Severity::Information, screen_number::kDuplicateInitialization);
// "Invalid top or bottom Line number specified"
inline constexpr kov::Status kInvalidRows = screenStatus(kov::Severity::Severe, screen_number::kInvalidRows);

}  // namespace nib::status
