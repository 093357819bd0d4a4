/*
 * Builds the Request for each file server function and reads typed values back from replies. Each
 * builder sets the code and modifier through make and fills the argument words A1, A2 and so on.
 * An argument word stays 0 where an input or output buffer takes its place. The builder then adds
 * input buffers (NUL-ended texts or raw data) and output requests. The outputs' client tags let
 * wordOf, textOf and bytesOf find the matching reply buffer later. Argument numbers count from 1
 * and become slots in buildRequestFrame.
 */
#include "tools/kovnetclient/operations.h"

#include <algorithm>
#include <array>

namespace kov::netclient {

namespace {

InputBuffer text(std::uint32_t argument, std::string_view value) { return {argument, textBuffer(value)}; }

// A name and its default as arguments `nameArgument` and the one after it;
// an empty default stays the word 0.
void addNameAndDefault(Request& request, std::uint32_t nameArgument, std::string_view name,
                       std::string_view defaultName) {
    request.inputs.push_back(text(nameArgument, name));
    // With no default, argument nameArgument+1 keeps its zero word, so an empty default and no
    // default are sent the same way.
    if (!defaultName.empty()) request.inputs.push_back(text(nameArgument + 1, defaultName));
}

Request make(std::uint32_t functionCode, std::uint32_t modifier, std::vector<std::uint32_t> arguments) {
    Request request;
    request.code = functionCode;
    request.modifier = modifier;
    request.arguments = std::move(arguments);
    return request;
}

// Bytes chooses the byte codes; any other Unit chooses the block codes.
std::uint32_t readCode(Unit unit) { return unit == Unit::Bytes ? code::kByteRead : code::kBlockRead; }
std::uint32_t writeCode(Unit unit) { return unit == Unit::Bytes ? code::kByteWrite : code::kBlockWrite; }

// Items 1, 11, 18, 19, 21, 26, 42, 44, 61 and 76 are texts.
constexpr std::array<std::uint32_t, 10> kTextJobItems{1, 11, 18, 19, 21, 26, 42, 44, 61, 76};

const ReplyBuffer* bufferOf(const Reply& reply, std::uint32_t clientTag) {
    for (const ReplyBuffer& buffer : reply.buffers)
        if (buffer.clientTag == clientTag) return &buffer;
    return nullptr;
}

}  // namespace

Request lookupRequest(std::uint32_t channel, std::string_view name, std::string_view defaultName, bool readOnly) {
    // A1 is the channel, A2 the name, A3 the default; A4 receives a 4-byte length tagged kLength.
    Request request = make(code::kLookup, readOnly ? kReadOnly : 0, {channel, 0, 0, 0});
    addNameAndDefault(request, 2, name, defaultName);
    request.outputs.push_back({4, 4, tag::kLength});
    return request;
}

Request createRequest(std::uint32_t channel, std::string_view name, std::string_view defaultName) {
    Request request = make(code::kCreate, 0, {channel, 0, 0});
    addNameAndDefault(request, 2, name, defaultName);
    return request;
}

Request readRequest(Unit unit, std::uint32_t channel, std::uint32_t size, std::optional<std::uint32_t> position) {
    // With no position, the modifier is kAtCurrentPosition and A4 is 0; position 0 also sends A4
    // as 0, but with modifier 0. A2 returns up to `size` bytes under kData.
    Request request = make(readCode(unit), position ? 0 : kAtCurrentPosition, {channel, 0, size, position.value_or(0)});
    request.outputs.push_back({2, size, tag::kData});
    return request;
}

Request writeRequest(Unit unit, std::uint32_t channel, std::span<const std::uint8_t> data,
                     std::optional<std::uint32_t> position) {
    // The data goes inline as A2; A3 gives its size cut to 32 bits.
    Request request = make(writeCode(unit), position ? 0 : kAtCurrentPosition,
                           {channel, 0, static_cast<std::uint32_t>(data.size()), position.value_or(0)});
    request.inputs.push_back({2, std::vector<std::uint8_t>(data.begin(), data.end())});
    return request;
}

Request seekRequest(std::uint32_t channel, std::int32_t offset, SeekOrigin origin) {
    // A negative offset goes as its two's-complement word: -4 becomes 0xFFFFFFFC.
    Request request =
        make(code::kSeek, 0, {channel, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(origin), 0});
    request.outputs.push_back({4, 4, tag::kPosition});
    return request;
}

Request lockRequest(std::uint32_t channel, std::uint32_t start, std::uint32_t count) {
    // A1 is the channel, A2 the start, A3 the count; A7 receives the 4-byte lock word tagged
    // kLockWord.
    Request request = make(code::kLock, 0, {channel, start, count, 0, 0, 0, 0});
    request.outputs.push_back({7, 4, tag::kLockWord});
    return request;
}

Request unlockRequest(std::uint32_t channel, std::uint32_t start, std::uint32_t count) {
    return make(code::kUnlock, 0, {channel, start, count});
}

Request closeRequest(std::uint32_t channel, std::uint32_t newLength, bool deleteFile) {
    // Deleting is asked for only through the modifier; the arguments are the same either way.
    return make(code::kClose, deleteFile ? kDeleteAfterClose : 0, {channel, newLength});
}

Request channelNameRequest(std::uint32_t channel) {
    Request request = make(code::kChannelName, 0, {channel, 0});
    // A2 receives up to kNameSize bytes of the channel's name.
    request.outputs.push_back({2, kNameSize, tag::kName});
    return request;
}

Request informationRequest(std::string_view name, std::string_view defaultName, std::uint32_t selector) {
    // A1 is the name, A2 the default; A3 receives the list, A4 gives its size and A5 the selector.
    Request request = make(code::kInformation, 0, {0, 0, 0, kAttributeListSize, selector});
    addNameAndDefault(request, 1, name, defaultName);
    request.outputs.push_back({3, kAttributeListSize, tag::kInformation});
    return request;
}

Request diskInformationRequest(std::string_view name, std::uint32_t selector) {
    // Same layout with no default name; only the modifier differs.
    Request request = informationRequest(name, {}, selector);
    request.modifier = kDiskInformation;
    return request;
}

Request openSearchRequest(std::string_view pattern, std::string_view defaultName, std::uint32_t context,
                          std::uint32_t flags) {
    // The search flags go as the modifier; A3 carries the context.
    Request request = make(code::kOpenSearch, flags, {0, 0, context});
    addNameAndDefault(request, 1, pattern, defaultName);
    return request;
}

Request nextSearchRequest(std::uint32_t context, std::uint32_t selector) {
    // A1 receives the name (A2 its size), A3 the attribute list (A4 its size); A5 is the selector
    // and A6 the context.
    Request request = make(code::kNextSearch, 0, {0, kNameSize, 0, kAttributeListSize, selector, context});
    request.outputs.push_back({1, kNameSize, tag::kName});
    request.outputs.push_back({3, kAttributeListSize, tag::kAttributes});
    return request;
}

Request closeSearchRequest(std::uint32_t context) { return make(code::kCloseSearch, 0, {context}); }

Request deleteRequest(std::string_view name, std::string_view defaultName, bool directory) {
    Request request = make(code::kDelete, directory ? kRemoveDirectory : 0, {0, 0});
    addNameAndDefault(request, 1, name, defaultName);
    return request;
}

Request renameRequest(std::string_view oldName, std::string_view defaultName, std::string_view newName) {
    Request request = make(code::kRename, 0, {0, 0, 0});
    addNameAndDefault(request, 1, oldName, defaultName);
    // The new name is A3 and has no default of its own.
    request.inputs.push_back(text(3, newName));
    return request;
}

Request createDirectoryRequest(std::string_view name, std::string_view defaultName) {
    Request request = make(code::kCreateDirectory, 0, {0, 0});
    addNameAndDefault(request, 1, name, defaultName);
    return request;
}

std::optional<Request> defaultDirectoryRequest(std::string_view path) {
    // The path and its NUL must fit: a path of kDefaultDirectoryRoom - 1 characters is accepted,
    // one more is refused.
    if (path.size() + 1 > kDefaultDirectoryRoom) return std::nullopt;
    std::array<std::uint8_t, kDefaultDirectoryRoom> bytes{};
    std::copy(path.begin(), path.end(), bytes.begin());
    // Path bytes are packed four to a word, low byte first, and the rest is zero: "ab" makes the
    // first word 0x00006261.
    std::vector<std::uint32_t> words(kDefaultDirectoryRoom / 4);
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t b = 0; b < 4; ++b) words[i] |= static_cast<std::uint32_t>(bytes[4 * i + b]) << (8 * b);
    return make(code::kDefaultDirectory, 0, std::move(words));
}

Request deviceRequest(std::string_view device, std::uint32_t item) {
    constexpr std::uint32_t kDeviceSubCode = 5;
    // Sub-code 5 in A1 selects a device query; A2 is the item, A3 receives 4 bytes whose size A4
    // gives, and the device name is inline as A6.
    Request request = make(code::kDeviceOrJob, 0, {kDeviceSubCode, item, 0, 4, 0, 0});
    request.outputs.push_back({3, 4, tag::kInformation});
    request.inputs.push_back(text(6, device));
    return request;
}

Request jobRequest(std::uint32_t item, std::uint32_t selector, bool byIndex, std::uint32_t textSize) {
    constexpr std::uint32_t kJobSubCode = 1;
    // At least 4 bytes are asked for so that a numeric item fits: textSize 0 becomes 4.
    const std::uint32_t size = std::max<std::uint32_t>(textSize, 4);
    Request request = make(code::kDeviceOrJob, byIndex ? kJobByIndex : 0, {kJobSubCode, item, 0, size, selector});
    request.outputs.push_back({3, size, tag::kInformation});
    return request;
}

bool jobItemIsText(std::uint32_t item) {
    return std::find(kTextJobItems.begin(), kTextJobItems.end(), item) != kTextJobItems.end();
}

std::optional<std::uint32_t> wordOf(const Reply& reply, std::uint32_t clientTag) {
    const ReplyBuffer* buffer = bufferOf(reply, clientTag);
    // A missing buffer or one shorter than 4 bytes gives nullopt; a longer buffer uses only its
    // first 4 bytes, low byte first.
    if (buffer == nullptr || buffer->data.size() < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | buffer->data[static_cast<std::size_t>(i)];
    return value;
}

std::optional<std::string> textOf(const Reply& reply, std::uint32_t clientTag) {
    const ReplyBuffer* buffer = bufferOf(reply, clientTag);
    if (buffer == nullptr) return std::nullopt;
    // The text stops at the first NUL; without one it is the whole buffer. A present but empty
    // buffer gives "".
    auto end = std::find(buffer->data.begin(), buffer->data.end(), std::uint8_t{0});
    return std::string(buffer->data.begin(), end);
}

std::span<const std::uint8_t> bytesOf(const Reply& reply, std::uint32_t clientTag) {
    const ReplyBuffer* buffer = bufferOf(reply, clientTag);
    // The span points into the reply, so it is valid only while that reply and its buffers stay
    // unchanged.
    if (buffer == nullptr) return {};
    return buffer->data;
}

}  // namespace kov::netclient
