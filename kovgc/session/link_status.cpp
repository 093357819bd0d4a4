/*
 * Gives the link status codes their texts and builds the connecting window's text, putting in the
 * site's name, or its address when the name is empty.
 */
#include "kovgc/session/link_status.h"

#include <array>

namespace kov::link {

namespace {
constexpr std::array kLinkMessages = {
    MessageRow{kBadArgument, "Request argument has an invalid value"},
    MessageRow{kUnknownHost, "Invalid or unrecognized device name"},
    MessageRow{kNoSocket, "Attempt to use too many I/O channels"},
    MessageRow{kChannelBusy, "Invalid op on open channel"},
    MessageRow{kPacketTooLong, "Buffer is too large"},
    MessageRow{kHostUnreachable, "Device is off line"},
    MessageRow{kCancelled, "Operation cancelled"},
};
}  // namespace

std::span<const MessageRow> linkMessages() { return kLinkMessages; }

std::string connectingText(std::string_view name, std::string_view address) {
    std::string text = kConnectingText;
    text.replace(text.find("%s"), 2, name.empty() ? address : name);
    return text;
}

}  // namespace kov::link
