// Channel commands: open, create, read, write, seek, lock, unlock, close,
// name. Each is one request on the session's connection, so a script or a
// ";" command line chains them on the same channels.
#include <cstdio>

#include "tools/kovnet/commands.h"
#include "tools/kovnet/output.h"
#include "tools/kovnet/session.h"
#include "tools/kovnetclient/operations.h"

namespace kov::kovnet {

namespace {

using namespace netclient;

// clang-format off
struct OriginName {
    std::string_view name;
    SeekOrigin origin;
};
// The names a seek accepts as its origin word. originOf tries them before parsing a number, so
// "end" gives SeekOrigin::End while "2" goes through parseWord.
constexpr OriginName kOrigins[] = {
    {"start",   SeekOrigin::Start},
    {"current", SeekOrigin::Current},
    {"end",     SeekOrigin::End},
};
// clang-format on

// A name from the table, or a number sent as it is (the server judges it).
std::optional<std::uint32_t> originOf(const Invocation& invocation) {
    // With no third word the offset counts from the start, so "seek 1 100" asks for position 100
    // from the start of channel 1.
    if (!invocation.has(2)) return static_cast<std::uint32_t>(SeekOrigin::Start);
    for (const OriginName& entry : kOrigins)
        if (entry.name == invocation.text(2)) return static_cast<std::uint32_t>(entry.origin);
    // A word that is neither a name nor a number gives nullopt. checkSeek turns that into a parse
    // error, and runSeek's value_or(0) relies on that check having run.
    return parseWord(invocation.text(2));
}

// --blocks switches the unit of read and write requests to blocks; without it they are bytes.
Unit unitOf(const Invocation& invocation) { return invocation.flag("--blocks") ? Unit::Blocks : Unit::Bytes; }

}  // namespace

Status runOpen(Session& session, const Invocation& invocation) {
    const std::uint32_t channel = invocation.number(0);
    // --default and --read-only go into the lookup request as given.
    auto answer = session.ask(lookupRequest(channel, invocation.text(1), invocation.textOption("--default"),
                                            invocation.flag("--read-only")));
    if (answer.status != kSuccess) return answer.status;
    std::fprintf(session.out(), "Channel %u: %s open, %u bytes\n", channel, invocation.text(1).c_str(),
                 wordOf(answer.reply, tag::kLength).value_or(0));
    return kSuccess;
}

Status runCreate(Session& session, const Invocation& invocation) {
    const std::uint32_t channel = invocation.number(0);
    auto answer = session.ask(createRequest(channel, invocation.text(1), invocation.textOption("--default")));
    if (answer.status != kSuccess) return answer.status;
    std::fprintf(session.out(), "Channel %u: %s created\n", channel, invocation.text(1).c_str());
    return kSuccess;
}

Status runRead(Session& session, const Invocation& invocation) {
    // Word 0 is the channel, word 1 the count and the optional word 2 the position, in the order
    // get passes them to readRequest.
    auto answer = session.ask(
        readRequest(unitOf(invocation), invocation.number(0), invocation.number(1), invocation.optionalNumber(2)));
    if (answer.status != kSuccess) return answer.status;
    std::span<const std::uint8_t> bytes = bytesOf(answer.reply, tag::kData);
    // The data is cut to the extra result, the count the server reports. For example, a 512-byte
    // buffer with extra 100 prints 100 bytes.
    bytes = bytes.first(std::min<std::size_t>(bytes.size(), answer.reply.extra));
    if (invocation.flag("--hex")) {
        printHexDump(session.out(), bytes);
    } else {
        // Without --hex the bytes go to the output unchanged, with no newline added.
        std::fwrite(bytes.data(), 1, bytes.size(), session.out());
    }
    return kSuccess;
}

Status runWrite(Session& session, const Invocation& invocation) {
    const std::string& text = invocation.text(1);
    // The text word is sent as its own bytes, with no terminator added.
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    auto answer = session.ask(writeRequest(unitOf(invocation), invocation.number(0), {data, text.size()},
                                           invocation.optionalNumber(2)));
    if (answer.status != kSuccess) return answer.status;
    // The count printed is the server's extra result, not the length of the text.
    std::fprintf(session.out(), "Channel %u: %u bytes written\n", invocation.number(0), answer.reply.extra);
    return kSuccess;
}

// Runs when the command line is parsed, so runSeek only sees an origin that originOf can read.
bool checkSeek(const Invocation& invocation, std::string& error) {
    if (originOf(invocation)) return true;
    error = "the origin is start, current, end or a number";
    return false;
}

Status runSeek(Session& session, const Invocation& invocation) {
    const std::uint32_t channel = invocation.number(0);
    // The offset word is reinterpreted as signed, so 4294967295 is sent as -1 for a seek
    // backwards.
    auto answer = session.ask(seekRequest(channel, static_cast<std::int32_t>(invocation.number(1)),
                                          static_cast<SeekOrigin>(originOf(invocation).value_or(0))));
    if (answer.status != kSuccess) return answer.status;
    std::fprintf(session.out(), "Channel %u: position %u\n", channel,
                 wordOf(answer.reply, tag::kPosition).value_or(0));
    return kSuccess;
}

Status runLock(Session& session, const Invocation& invocation) {
    // Lock and unlock pass their three words in order and print nothing; only the status tells the
    // outcome.
    return session.ask(lockRequest(invocation.number(0), invocation.number(1), invocation.number(2))).status;
}

Status runUnlock(Session& session, const Invocation& invocation) {
    return session.ask(unlockRequest(invocation.number(0), invocation.number(1), invocation.number(2))).status;
}

Status runClose(Session& session, const Invocation& invocation) {
    // --length defaults to 0, and --delete asks for the file to be deleted as it is closed.
    return session
        .ask(closeRequest(invocation.number(0), invocation.numberOption("--length", 0), invocation.flag("--delete")))
        .status;
}

Status runName(Session& session, const Invocation& invocation) {
    auto answer = session.ask(channelNameRequest(invocation.number(0)));
    if (answer.status != kSuccess) return answer.status;
    // An answer without a name prints an empty line.
    std::fprintf(session.out(), "%s\n", textOf(answer.reply, tag::kName).value_or("").c_str());
    return kSuccess;
}

}  // namespace kov::kovnet
