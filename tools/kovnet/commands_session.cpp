// login, ping and raw: the connection itself and requests as given.
#include <cstdio>

#include "tools/kovnet/commands.h"
#include "tools/kovnet/output.h"
#include "tools/kovnet/session.h"

namespace kov::kovnet {

namespace {

using netclient::Reply;
using netclient::Request;

// The status the probe's answer must carry for ping to count the server as serving; runRaw also
// returns it when a request cannot be built.
constexpr Status kNotServed = 0x30010015;
// A function code that no server serves: its answer shows the server is serving.
constexpr std::uint32_t kUnservedCode = 0;
// The highest argument number that --out and --text may name.
constexpr std::uint32_t kMaxArgument = 20;

// "N:REST" with N an argument number 1..20.
std::optional<std::pair<std::uint32_t, std::string>> argumentPair(const std::string& text) {
    // The text is split at its first colon, so "3:C:\X" gives argument 3 and the text "C:\X".
    auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    auto argument = parseWord(text.substr(0, colon));
    // 0, 21 or a non-number before the colon all give nullopt.
    if (!argument || *argument < 1 || *argument > kMaxArgument) return std::nullopt;
    return std::pair{*argument, text.substr(colon + 1)};
}

std::optional<Request> rawRequest(const Invocation& invocation, std::string& error) {
    Request request;
    request.kind = invocation.numberOption("--kind", netclient::kKindReplyWithCount);
    request.code = invocation.number(0);
    request.modifier = invocation.optionalNumber(1).value_or(0);
    // Words from index 2 on are the argument words in order, so word 2 is argument 1.
    for (std::size_t i = 2; invocation.has(i); ++i) request.arguments.push_back(invocation.number(i));
    for (const std::string& out : invocation.allOf("--out")) {
        auto pair = argumentPair(out);
        auto size = pair ? parseWord(pair->second) : std::nullopt;
        if (!size) {
            error = "--out takes ARGUMENT:SIZE with ARGUMENT 1..20";
            return std::nullopt;
        }
        // For example, --out 2:512 asks for a 512-byte output buffer at argument 2.
        request.outputs.push_back({pair->first, *size, pair->first});
    }
    for (const std::string& text : invocation.allOf("--text")) {
        auto pair = argumentPair(text);
        if (!pair) {
            error = "--text takes ARGUMENT:TEXT with ARGUMENT 1..20";
            return std::nullopt;
        }
        request.inputs.push_back({pair->first, netclient::textBuffer(pair->second)});
    }
    // A buffer stands in for an argument word, so the frame must carry that word.
    std::size_t highest = request.arguments.size();
    for (const auto& output : request.outputs) highest = std::max<std::size_t>(highest, output.argument);
    for (const auto& input : request.inputs) highest = std::max<std::size_t>(highest, input.argument);
    // For example, two argument words with --text 5:X grow the list to five words, with words 3 to
    // 5 sent as 0.
    request.arguments.resize(highest, 0);
    return request;
}

void printReply(std::FILE* out, const Reply& reply) {
    // The status is printed as eight hex digits, followed by its text.
    std::fprintf(out, "Status %8.8X %s\n", reply.status, statusText(reply.status).c_str());
    std::fprintf(out, "Extra result %u\n", reply.extra);
    for (const netclient::ReplyBuffer& buffer : reply.buffers) {
        std::fprintf(out, "Buffer tag %u, %zu bytes:\n", buffer.clientTag, buffer.data.size());
        printHexDump(out, buffer.data, "  ");
    }
}

}  // namespace

Status runLogin(Session& session, const Invocation& /*invocation*/) {
    std::fprintf(session.out(), "Status %8.8X %s\n", session.loginStatus(), statusText(session.loginStatus()).c_str());
    return kSuccess;
}

Status runPing(Session& session, const Invocation& /*invocation*/) {
    Request probe;
    probe.code = kUnservedCode;
    auto answer = session.ask(probe);
    // A lost connection is checked before the status, so ping fails with kNoAnswer and skips the
    // mismatch message.
    if (session.lost()) return kNoAnswer;
    if (answer.status != kNotServed) {
        std::fprintf(session.errors(), "kovnet: ping: the server did not answer the probe as a server does\n");
        return kNoAnswer;
    }
    std::fprintf(session.out(), "%s is serving\n", session.settings().host.c_str());
    return kSuccess;
}

// Builds the whole request only to learn whether it can be built; the error text comes from
// rawRequest.
bool checkRaw(const Invocation& invocation, std::string& error) { return rawRequest(invocation, error).has_value(); }

Status runRaw(Session& session, const Invocation& invocation) {
    std::string error;
    auto request = rawRequest(invocation, error);
    if (!request) return kNotServed;  // the parser has refused such a command already
    auto reply = session.call(*request);
    if (!reply) return kNoAnswer;
    // For any kind other than the two reply kinds, the command succeeds without printing and
    // without using the reply's status.
    if (request->kind != netclient::kKindReply && request->kind != netclient::kKindReplyWithCount) return kSuccess;
    printReply(session.out(), *reply);
    // The server's status becomes the command's, so a failing request makes raw fail after its
    // reply is printed.
    return reply->status;
}

}  // namespace kov::kovnet
