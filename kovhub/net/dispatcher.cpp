#include "kovhub/net/dispatcher.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "kovhub/net/reply_writer.h"
#include "kovhub/net/request_decoder.h"

namespace kov::net {

namespace {

struct Outcome {
    Status status = kSuccess;
    std::uint32_t count = 0;  // the operation's extra result
    std::optional<FunctionCode> function;
};

Outcome execute(ConnectionContext& connection, const DecodedRequest& request, std::uint32_t kind) {
    Outcome outcome;
    outcome.function = servedFunction(request.code);
    if (!outcome.function) {
        outcome.status = kNotServed;
        return outcome;
    }
    // A read tells through its count how much of its buffer goes back, so it
    // gets a place for the count even as kind 1, whose reply has no place for it.
    bool wantsCount = kind == kKindReplyWithCount || isRead(*outcome.function);
    outcome.status = connection.services.operations.perform(*outcome.function, connection.state, request.modifier,
                                                            request.arguments, wantsCount ? &outcome.count : nullptr);
    return outcome;
}

void logFailure(ConnectionContext& connection, Status status) {
    char text[32];
    std::snprintf(text, sizeof text, "Status %8.8X", status);
    connection.services.events.log(event_class::kAlways, text);
}

}  // namespace

Next dispatchFrame(ConnectionContext& connection, std::span<const std::uint8_t> frame) {
    std::uint32_t kind = loadWord(frame.data() + kKindOffset);
    if (kind != kKindReply && kind != kKindReplyWithCount) return Next::Serve;  // nothing done, nothing answered

    DecodedRequest request;
    Outcome outcome;
    switch (decodeRequest(frame, connection.limits, request, connection.services.memory,
                          connection.services.replyBudget, connection.blocks)) {
        case Decoding::EndConnection:
            return Next::EndConnection;
        case Decoding::NotServed:
            outcome.status = kNotServed;
            request.outputCount = 0;  // a request that could not be read gets no buffers back
            break;
        case Decoding::Decoded:
            connection.state.repliesFromFiles =
                connection.transport.sendsFromFiles() && firstBufferTakesReadBytes(request);
            connection.state.replyFile.reset();
            outcome = execute(connection, request, kind);
            break;
    }
    if (kind == kKindReply && outcome.status != kSuccess) logFailure(connection, outcome.status);

    ReplyHeader header{kind, loadWord(frame.data() + kIdentifierOffset), outcome.status,
                       kind == kKindReplyWithCount ? outcome.count : 0};
    std::optional<std::uint32_t> firstBufferLength;
    if (outcome.function && isRead(*outcome.function)) firstBufferLength = outcome.count;
    // A reply cut short leaves the peer unable to find the next one: end the connection.
    std::optional<FileBytes> fromFile = std::exchange(connection.state.replyFile, std::nullopt);
    if (!sendReply(connection.transport, header, request.outputBuffers(), firstBufferLength, fromFile))
        return Next::EndConnection;
    return Next::Serve;
}

}  // namespace kov::net
