/*
 * Holds the message formats for the administration commands and the page checks, and builds
 * Outcome values from them. failure formats a status's message through formatMessage with this
 * table and the system messages, filling the %s slots from the given arguments. success pairs a
 * caller's message with kSuccess, and saveFailure words a failed file write with the path and the
 * C library's text for the error number.
 */
#include "kovhub/ui/control_messages.h"

#include <array>
#include <cstring>
#include <vector>

namespace kov::hub::control {

namespace {

// Arguments fill the %s slots in the order they are passed, so kCannotSave takes the path first
// and the error text second.
constexpr std::array kControlMessages = {
    MessageRow{kUnknownOption, "Unknown option %s"},
    MessageRow{kMissingValue, "%s needs a value"},
    MessageRow{kUnexpectedArgument, "Unexpected argument %s"},
    MessageRow{kNameMissing, "An account needs a name"},
    MessageRow{kNameTooLong, "The name %s is longer than 31 characters"},
    MessageRow{kPasswordTooLong, "The password is longer than 32 characters"},
    MessageRow{kNameTaken, "An account named <%s> exists already"},
    MessageRow{kNoSuchAccount, "There is no account named <%s>"},
    MessageRow{kNoPassword, "No password was given"},
    MessageRow{kPasswordsDiffer, "The two passwords differ"},
    MessageRow{kNotAnAddress, "\"%s\" is not an IP address: four numbers 0 to 255 separated by dots, not 0.0.0.0"},
    MessageRow{kAddressTrusted, "%s is a trusted address already"},
    MessageRow{kNoSuchAddress, "%s is not a trusted address"},
    MessageRow{kBadCapacity, "Storage capacity \"%s\" is not a number of lines (42 to 5000)"},
    MessageRow{kUnknownSetting, "Unknown setting \"%s\": the settings are accounting, events, capacity and logfile"},
    MessageRow{kBadSwitch, "%s takes on or off"},
    MessageRow{kBadMask, "\"%s\" is not an event class mask (a number such as 11 or 0x0B)"},
    MessageRow{kCannotSave, "Cannot write %s: %s"},
};

}  // namespace

std::span<const MessageRow> controlMessages() { return kControlMessages; }

Outcome failure(Status status, std::initializer_list<std::string> arguments) {
    std::vector<std::string> values(arguments);
    return {status, formatMessage(controlMessages(), systemMessages(), status, values)};
}

Outcome success(std::string message) { return {kSuccess, std::move(message)}; }

Outcome saveFailure(const std::string& hostPath, int error) {
    // strerror turns the error number returned by the save into readable text.
    return failure(kCannotSave, {hostPath, std::strerror(error)});
}

}  // namespace kov::hub::control
