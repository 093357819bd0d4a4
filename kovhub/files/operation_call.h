// What every file operation is handed: the connection's state, the server's
// services, the modifier word, the argument words A1..A20 with their buffers,
// and the place for the extra result. The helpers here are the only way the
// operations read names from and write answers into the node's buffers, so
// that no answer runs past the size the node asked for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/confined_path.h"
#include "common/drive_table.h"
#include "common/share_table.h"
#include "common/status.h"
#include "kovhub/files/file_connection.h"
#include "kovhub/files/host_file_system.h"
#include "kovhub/files/job_list.h"
#include "kovhub/files/range_lock_table.h"
#include "kovhub/protocol/arguments.h"
#include "kovhub/protocol/function_table.h"
#include "kovhub/protocol/services.h"

namespace kov::hub {

// What the operations share across connections; it outlives them all.
struct FileServices {
    const DriveTable& drives;
    net::EventSink& events;
    JobSource& jobs;
    ShareTable& shares;
    RangeLockTable& ranges;
    // Every call on a node's names goes through it.
    HostFileSystem& disk;
};

struct OperationCall {
    FileConnection& connection;
    const FileServices& services;
    const net::FunctionRow& function;  // the code's row of the function table
    std::uint32_t modifier = 0;
    const net::Arguments& arguments;
    std::uint32_t* extra = nullptr;  // nullptr: the request kind has no place for it

    std::uint32_t word(std::size_t n) const { return arguments.word(n); }
    bool modifierBit(std::uint32_t bit) const { return (modifier & bit) != 0; }
    void setExtra(std::uint32_t value) const {
        if (extra != nullptr) *extra = value;
    }
};

using Output = std::optional<std::span<std::uint8_t>>;
using Text = std::optional<std::string_view>;

// The first status that is not success, else success: argument lookups
// are checked together before an operation begins.
Status firstFailure(std::initializer_list<Status> statuses);

// The text of An (nullopt when absent); kNotServed when An is a plain value.
Status textArgument(const OperationCall& call, std::size_t n, Text& text);
// The output buffer of An (nullopt when absent); kNotServed when An is a plain value.
Status outputArgument(const OperationCall& call, std::size_t n, Output& output);

// At most `size` bytes of the buffer: the node's size argument never makes
// an answer longer than the buffer it sent, nor the buffer than its size.
std::span<std::uint8_t> limited(const Output& output, std::uint32_t size);

// Stores a little-endian word when the buffer holds one; nothing otherwise.
void storeWord(const Output& output, std::uint32_t value);
// Stores the text and a NUL, cut so that both fit the buffer.
void storeText(std::span<std::uint8_t> buffer, std::string_view text);

// Event arguments: a text as it is printed ("(null)" for an absent one),
// cut to the length an event line can show.
std::string eventText(const Text& text);

void logEvent(const OperationCall& call, std::uint32_t eventClass, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The event of the call's function, as the function table gives it, with
// the values its text names.
template <typename... Values>
void logFunctionEvent(const OperationCall& call, Values... values) {
    if (call.function.event != nullptr) logEvent(call, call.function.eventClass, call.function.event, values...);
}

}  // namespace kov::hub
