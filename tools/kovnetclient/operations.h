// The requests of the file operations as a node sends them, one builder per
// function code, and the readers of what their replies carry. Names and
// defaults go as inline texts; a default that is empty is sent as the word 0
// ("absent"). Every request is of kind 2 (reply with its count).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/kovnetclient/frames.h"

namespace kov::netclient {

namespace code {
inline constexpr std::uint32_t kLookup = 5, kCreate = 6, kClose = 7, kDelete = 9, kRename = 10, kCreateDirectory = 16,
                               kInformation = 18, kOpenSearch = 22, kNextSearch = 23, kCloseSearch = 24,
                               kBlockRead = 26, kBlockWrite = 28, kLock = 29, kUnlock = 30, kChannelName = 38,
                               kDeviceOrJob = 66, kByteRead = 67, kByteWrite = 68, kSeek = 69,
                               kDefaultDirectory = 106;
}

// Modifier bits and search flags.
inline constexpr std::uint32_t kReadOnly = 0x01;             // open
inline constexpr std::uint32_t kAtCurrentPosition = 0x02;    // read, write
inline constexpr std::uint32_t kDeleteAfterClose = 0x01;     // close
inline constexpr std::uint32_t kRemoveDirectory = 0x08;      // delete
inline constexpr std::uint32_t kDiskInformation = 0x01;      // information
inline constexpr std::uint32_t kJobByIndex = 0x04;           // job information
inline constexpr std::uint32_t kSearchHidden = 0x02;         // search: hidden entries too
inline constexpr std::uint32_t kSearchDirectoriesOnly = 0x40;
inline constexpr std::uint32_t kSearchFilesOnly = 0x100;

inline constexpr std::uint32_t kBlockSize = 512;
// Room for a selector-0 attribute list: 12 items and the end mark.
inline constexpr std::uint32_t kAttributeListSize = 12 * 8 + 4;
// Room for a full name given back by the server.
inline constexpr std::uint32_t kNameSize = 512;
// The path of code 106 travels in the 20 argument words, its NUL included.
inline constexpr std::size_t kDefaultDirectoryRoom = 80;

enum class Unit { Bytes, Blocks };  // codes 67/68 or 26/28
enum class SeekOrigin : std::uint32_t { Start = 0, Current = 1, End = 2 };

Request lookupRequest(std::uint32_t channel, std::string_view name, std::string_view defaultName, bool readOnly);
Request createRequest(std::uint32_t channel, std::string_view name, std::string_view defaultName);
// Without a position the transfer goes on from the channel's current position.
Request readRequest(Unit unit, std::uint32_t channel, std::uint32_t size, std::optional<std::uint32_t> position);
Request writeRequest(Unit unit, std::uint32_t channel, std::span<const std::uint8_t> data,
                     std::optional<std::uint32_t> position);
Request seekRequest(std::uint32_t channel, std::int32_t offset, SeekOrigin origin);
Request lockRequest(std::uint32_t channel, std::uint32_t start, std::uint32_t count);
Request unlockRequest(std::uint32_t channel, std::uint32_t start, std::uint32_t count);
// A new length of 0 leaves the length as it is.
Request closeRequest(std::uint32_t channel, std::uint32_t newLength, bool deleteFile);
Request channelNameRequest(std::uint32_t channel);
Request informationRequest(std::string_view name, std::string_view defaultName, std::uint32_t selector);
Request diskInformationRequest(std::string_view name, std::uint32_t selector);
Request openSearchRequest(std::string_view pattern, std::string_view defaultName, std::uint32_t context,
                          std::uint32_t flags);
Request nextSearchRequest(std::uint32_t context, std::uint32_t selector = 0);
Request closeSearchRequest(std::uint32_t context);
Request deleteRequest(std::string_view name, std::string_view defaultName, bool directory);
Request renameRequest(std::string_view oldName, std::string_view defaultName, std::string_view newName);
Request createDirectoryRequest(std::string_view name, std::string_view defaultName);
// nullopt when the path with its NUL does not fit the 80 bytes of the words.
std::optional<Request> defaultDirectoryRequest(std::string_view path);
Request deviceRequest(std::string_view device, std::uint32_t item);
Request jobRequest(std::uint32_t item, std::uint32_t selector, bool byIndex, std::uint32_t textSize = kNameSize);

// Job items answered with a text rather than a number.
bool jobItemIsText(std::uint32_t item);

// The first word of the reply's buffer with this client tag, or nullopt.
std::optional<std::uint32_t> wordOf(const Reply& reply, std::uint32_t clientTag);
// The text (up to its NUL) of the reply's buffer with this client tag.
std::optional<std::string> textOf(const Reply& reply, std::uint32_t clientTag);
// The bytes of the reply's buffer with this client tag (empty when absent).
std::span<const std::uint8_t> bytesOf(const Reply& reply, std::uint32_t clientTag);

// Client tags of the output buffers the builders ask for.
namespace tag {
inline constexpr std::uint32_t kLength = 1, kData = 2, kAttributes = 3, kName = 4, kPosition = 5, kLockWord = 6,
                               kInformation = 7;
}

}  // namespace kov::netclient
