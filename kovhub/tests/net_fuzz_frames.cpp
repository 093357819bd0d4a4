// Feeds arbitrary bytes to a connection in memory: frame reader, login,
// decoder, dispatcher and reply writer, with operations that write into every
// buffer they are given. Every byte sent back must read as whole replies.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kovhub/net/connection.h"
#include "kovhub/log/checked_allocator.h"
#include "net_fakes.h"
#include "tools/kovnetclient/frames.h"

namespace {

using namespace kov::net;

// Fills each output buffer, reads each input text, and claims a count taken
// from A3 (which may well exceed the buffer: the reply must cap it).
kov::Status touchEverything(FunctionCode, const Arguments& arguments, std::uint32_t* extra) {
    for (std::size_t n = 1; n <= kMaxArguments; ++n) {
        std::optional<std::span<std::uint8_t>> output;
        if (arguments.outputBytes(n, output) == kov::kSuccess && output) std::memset(output->data(), 0x5A, output->size());
        std::optional<std::string_view> text;
        if (arguments.inputText(n, text) == kov::kSuccess && text) {
            volatile std::size_t sum = 0;
            for (char c : *text) sum = sum + static_cast<unsigned char>(c);
        }
    }
    if (extra) *extra = arguments.word(3);
    return arguments.word(1);
}

void expectWholeReplies(const std::vector<std::uint8_t>& sent) {
    std::size_t at = 0;
    while (at < sent.size()) {
        if (sent.size() - at < 4) std::abort();
        std::uint32_t length = loadWord(sent.data() + at);
        if (length < kReplyHeaderSize || length > sent.size() - at) std::abort();
        if (!kov::netclient::parseReply(std::span(sent).subspan(at, length))) std::abort();
        at += length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::RecordingEvents events;
    testing::FakeDecider decider;
    testing::FakeOperations operations(touchEverything);
    const ServerServices services{decider, events, operations, kov::hub::serverAllocator(), systemResolver()};
    FrameLimits limits;
    limits.maxRequestFrame = 1 << 16;
    limits.maxOutputBytes = 1 << 16;

    // The first byte picks the delivery of the rest: all at once or a few bytes per receive.
    if (size == 0) return 0;
    std::size_t chunk = (data[0] & 1) ? 1 + data[0] % 13 : SIZE_MAX;
    testing::MemoryTransport transport(std::vector<std::uint8_t>(data + 1, data + size), chunk);
    serveConnection(transport, 0x0100007F, services, limits);
    expectWholeReplies(transport.sent);
    return 0;
}
