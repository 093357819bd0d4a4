/*
 * Carries out the helpers that every file operation uses to read its arguments, answer into the
 * node's buffers and log its event. Text and buffer lookups go straight to the call's argument
 * words. Writes into buffers are clipped to the smaller of the buffer and the size the node asked
 * for, and an absent buffer takes nothing. Event lines are formatted into one fixed-size line and
 * handed to the server's event sink.
 */
#include "kovhub/files/operation_call.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kovhub/protocol/wire.h"

namespace kov::hub {
namespace {
// An event line holds at most 1999 characters; no argument needs more.
constexpr std::size_t kEventLineLimit = 1999;
}  // namespace

Status firstFailure(std::initializer_list<Status> statuses) {
    for (Status status : statuses)
        if (status != kSuccess) return status;
    return kSuccess;
}

Status textArgument(const OperationCall& call, std::size_t n, Text& text) {
    return call.arguments.inputText(n, text);
}

Status outputArgument(const OperationCall& call, std::size_t n, Output& output) {
    return call.arguments.outputBytes(n, output);
}

std::span<std::uint8_t> limited(const Output& output, std::uint32_t size) {
    if (!output) return {};
    return output->first(std::min<std::size_t>(output->size(), size));
}

void storeWord(const Output& output, std::uint32_t value) {
    if (output && output->size() >= 4) net::storeWord(output->data(), value);
}

void storeText(std::span<std::uint8_t> buffer, std::string_view text) {
    if (buffer.empty()) return;
    // One byte is kept back for the NUL: "abcdef" into a 4-byte buffer stores "abc" and a NUL at
    // index 3.
    std::size_t length = std::min(text.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), text.data(), length);
    buffer[length] = 0;
}

std::string eventText(const Text& text) {
    if (!text) return "(null)";
    return std::string(text->substr(0, kEventLineLimit));
}

namespace {

void logFormatted(const OperationCall& call, std::uint32_t eventClass, const char* format, va_list arguments) {
    char line[kEventLineLimit + 1];
    // vsnprintf returns the length the whole text would have had, not what fit: 2500 characters
    // give 2500, the line holds 1999 and its NUL, and the clamp below hands on 1999.
    int length = std::vsnprintf(line, sizeof line, format, arguments);
    // A negative result is a formatting failure, and the event is dropped.
    if (length < 0) return;
    call.services.events.log(eventClass, std::string_view(line, std::min<std::size_t>(length, kEventLineLimit)));
}

}  // namespace

void logEvent(const OperationCall& call, std::uint32_t eventClass, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    logFormatted(call, eventClass, format, arguments);
    va_end(arguments);
}

}  // namespace kov::hub
