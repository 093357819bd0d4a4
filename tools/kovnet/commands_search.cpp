// dir: a directory search (codes 22 and 23), recursive when the pattern
// holds "\...\". The next-entry requests are sent ahead of their replies,
// a window of them in flight, so that a long listing does not wait a round
// trip per entry; the server answers them in order.
#include <cstdio>

#include "common/file_status.h"
#include "tools/kovnet/commands.h"
#include "tools/kovnet/output.h"
#include "tools/kovnet/session.h"
#include "tools/kovnetclient/item_list_reader.h"
#include "tools/kovnetclient/operations.h"

namespace kov::kovnet {

namespace {

using namespace netclient;

constexpr std::uint32_t kSearchContext = 0;
constexpr std::uint32_t kRequestsInFlight = 32;

std::uint32_t searchFlags(const Invocation& invocation) {
    std::uint32_t flags = 0;
    if (invocation.flag("--files")) flags |= kSearchFilesOnly;
    if (invocation.flag("--directories")) flags |= kSearchDirectoriesOnly;
    if (invocation.flag("--hidden")) flags |= kSearchHidden;
    return flags;
}

struct Totals {
    std::size_t entries = 0;
    std::uint64_t bytes = 0;
};

void printEntry(std::FILE* out, const Reply& reply, Totals& totals) {
    const std::string name = textOf(reply, tag::kName).value_or("");
    auto attributes = fileAttributesOf(readItemList(bytesOf(reply, tag::kAttributes)));
    ++totals.entries;
    if (attributes && attributes->directory()) {
        std::fprintf(out, "%12s  %s\n", "<DIR>", name.c_str());
        return;
    }
    const std::uint32_t size = attributes ? attributes->size : 0;
    totals.bytes += size;
    std::fprintf(out, "%12u  %s\n", size, name.c_str());
}

}  // namespace

bool checkDir(const Invocation& invocation, std::string& error) {
    if (!invocation.flag("--files") || !invocation.flag("--directories")) return true;
    error = "give --files or --directories, not both";
    return false;
}

Status runDir(Session& session, const Invocation& invocation) {
    auto opened = session.ask(
        openSearchRequest(invocation.text(0), invocation.textOption("--default"), kSearchContext, searchFlags(invocation)));
    if (opened.status != kSuccess) return opened.status;

    NetClient& client = session.client();
    Totals totals;
    Status failure = kSuccess;
    bool ended = false;
    std::uint32_t sent = 0, received = 0;
    for (;;) {
        for (; !ended && sent - received < kRequestsInFlight; ++sent) {
            Request next = nextSearchRequest(kSearchContext);
            next.identifier = session.nextIdentifier();
            if (!client.sendBytes(buildRequestFrame(next))) {
                session.markLost();
                return kNoAnswer;
            }
        }
        if (received == sent) break;
        auto reply = client.readReply();
        if (!reply) {
            session.markLost();
            return kNoAnswer;
        }
        ++received;
        if (ended) continue;  // the answers to requests sent past the end
        if (reply->status == kSuccess) {
            printEntry(session.out(), *reply, totals);
        } else {
            // The end of the search comes as "not found"; anything else stops it early.
            if (reply->status != file_status::kFileNotFound) failure = reply->status;
            ended = true;
        }
    }
    if (failure != kSuccess) {
        session.ask(closeSearchRequest(kSearchContext));
        return failure;
    }
    std::fprintf(session.out(), "Total of %zu entries, %llu bytes\n", totals.entries,
                 static_cast<unsigned long long>(totals.bytes));
    return kSuccess;
}

}  // namespace kov::kovnet
