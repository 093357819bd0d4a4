// kovnet: a command-line node for the file server. See options.h for its
// command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/messages.h"
#include "tools/kovnet/options.h"
#include "tools/kovnet/password.h"
#include "tools/kovnetclient/net_client.h"

namespace {

using kov::Status;
using namespace kov::kovnet;
using namespace kov::netclient;

constexpr Status kLoginAccepted = 0x200101E9;
constexpr Status kNotServed = 0x30010015;
// A function code that no server serves: its answer shows the server is serving.
constexpr std::uint32_t kUnservedCode = 0;

// Exit status 0 for success, else the status's low 8 bits, or 1 when those are 0.
int exitCode(Status status) {
    if (status == kov::kSuccess) return 0;
    return (status & 0xFF) != 0 ? static_cast<int>(status & 0xFF) : 1;
}

std::string statusText(Status status) {
    if (status == kov::kSuccess) return "Success";
    if (status == kLoginAccepted) return "Login accepted";
    return kov::formatMessage(kov::systemMessages(), status);
}

void printReply(const Reply& reply) {
    std::printf("Status %8.8X %s\n", reply.status, statusText(reply.status).c_str());
    std::printf("Extra result %u\n", reply.extra);
    for (const ReplyBuffer& buffer : reply.buffers) {
        std::printf("Buffer tag %u, %zu bytes:\n", buffer.clientTag, buffer.data.size());
        for (std::size_t at = 0; at < buffer.data.size(); at += 16) {
            std::printf("  %8.8zX ", at);
            for (std::size_t i = at; i < at + 16 && i < buffer.data.size(); ++i) std::printf(" %2.2X", buffer.data[i]);
            std::printf("\n");
        }
    }
}

int run(const Options& options) {
    PasswordHash hash{};
    if (options.hash) {
        hash = *options.hash;
    } else if (options.password) {
        auto made = hashPassword(*options.password);
        if (!made) {
            std::fprintf(stderr, "kovnet: a password has at most 32 characters\n");
            return 1;
        }
        hash = *made;
    }

    NetClient client;
    if (int error = client.connect(options.host, options.port); error != 0) {
        std::fprintf(stderr, "kovnet: cannot connect to %s port %u: %s\n", options.host.c_str(), options.port,
                     std::strerror(error));
        return 1;
    }
    auto login = client.login(options.user, hash);
    if (!login) {
        std::fprintf(stderr, "kovnet: the server sent no login reply\n");
        return 1;
    }
    if (login->status != kLoginAccepted) {
        std::printf("Status %8.8X %s\n", login->status, statusText(login->status).c_str());
        return exitCode(login->status);
    }

    switch (options.command) {
        case Command::Login:
            std::printf("Status %8.8X %s\n", login->status, statusText(login->status).c_str());
            return 0;
        case Command::Ping: {
            Request probe;
            probe.code = kUnservedCode;
            auto reply = client.call(probe);
            if (!reply || reply->status != kNotServed) {
                std::fprintf(stderr, "kovnet: the server did not answer the probe\n");
                return 1;
            }
            std::printf("%s is serving\n", options.host.c_str());
            return 0;
        }
        case Command::Raw: {
            auto reply = client.call(options.request);
            if (!reply) {
                std::fprintf(stderr, "kovnet: the server sent no reply\n");
                return 1;
            }
            if (options.request.kind != kKindReply && options.request.kind != kKindReplyWithCount) return 0;
            printReply(*reply);
            return exitCode(reply->status);
        }
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string error;
    auto options = parseOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "kovnet: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    return run(*options);
}
