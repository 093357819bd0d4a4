// Status codes the connection raises. They are the host system's own file
// and system service codes, so that every Kov program reads them alike.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/messages.h"
#include "common/status.h"

namespace kov::link {

inline constexpr Status kBadArgument = 0x30010003;        // unusable site address or port
inline constexpr Status kUnknownHost = 0x30010017;        // name lookup found no address
inline constexpr Status kNoSocket = 0x30010018;           // a socket could not be had
inline constexpr Status kChannelBusy = 0x30010019;        // a packet is still going out
inline constexpr Status kPacketTooLong = 0x3001007F;
inline constexpr Status kHostUnreachable = 0x30010143;    // connect refused or failed
inline constexpr Status kCancelled = 0x300101B7;

// Their texts, for formatMessage.
std::span<const MessageRow> linkMessages();

// Notes shown to the user.
inline constexpr const char* kNoSocketNote = "We cannot allocate a socket\n";
inline constexpr const char* kDisconnectedNote = "The server has disconnected";
inline constexpr const char* kConnectingText = "Connecting to %s";

// The connecting window's title and text: the site's name, or its address
// when the name is empty.
std::string connectingText(std::string_view name, std::string_view address);

}  // namespace kov::link
