// Statuses and texts of the control window and the administration commands.
// They stay on this computer: nodes never see them. The pages show the texts
// in message boxes, the commands print them, and both take them from here so
// that a rule refuses the same input with the same words everywhere.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "common/messages.h"
#include "common/status.h"

namespace kov::hub::control {

constexpr Status controlStatus(std::uint16_t number) {
    return makeStatus(Severity::Error, facility::kFileServices, static_cast<std::uint16_t>(0x0900 + number));
}

// Command line
inline constexpr Status kUnknownOption = controlStatus(1);
inline constexpr Status kMissingValue = controlStatus(2);
inline constexpr Status kUnexpectedArgument = controlStatus(3);
// "Authorized Account" dialog
inline constexpr Status kNameMissing = controlStatus(4);
inline constexpr Status kNameTooLong = controlStatus(5);
inline constexpr Status kPasswordTooLong = controlStatus(6);
inline constexpr Status kNameTaken = controlStatus(7);
inline constexpr Status kNoSuchAccount = controlStatus(8);
inline constexpr Status kNoPassword = controlStatus(9);
inline constexpr Status kPasswordsDiffer = controlStatus(10);
// "Trusted IP address" dialog
inline constexpr Status kNotAnAddress = controlStatus(11);
inline constexpr Status kAddressTrusted = controlStatus(12);
inline constexpr Status kNoSuchAddress = controlStatus(13);
// Settings
inline constexpr Status kBadCapacity = controlStatus(14);
inline constexpr Status kUnknownSetting = controlStatus(15);
inline constexpr Status kBadSwitch = controlStatus(16);
inline constexpr Status kBadMask = controlStatus(17);
// Files
inline constexpr Status kCannotSave = controlStatus(18);

std::span<const MessageRow> controlMessages();

// The result of a page action or a command: its status and the text to show
// (a confirmation on success, the reason on failure).
struct Outcome {
    Status status = kSuccess;
    std::string message;
    bool ok() const { return status == kSuccess; }
};

// A failure with the status's text, its "%s" filled from `arguments`.
Outcome failure(Status status, std::initializer_list<std::string> arguments = {});
Outcome success(std::string message = {});

// kCannotSave for a file (its host path) and the errno of the failure.
Outcome saveFailure(const std::string& hostPath, int error);

}  // namespace kov::hub::control
