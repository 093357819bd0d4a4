/*
 * Runs the parsed program. It expands scripts into commands, builds the connection settings, then
 * connects and logs in once. It then runs each command in order on one Session. The first lost
 * connection, unanswered command or failing status stops the run. The exit code is 0 on success, 1
 * for failures without a status, and otherwise comes from the status through exitCode.
 */
#include "tools/kovnet/runner.h"

#include <string>

#include "tools/kovnet/command_table.h"
#include "tools/kovnet/password.h"
#include "tools/kovnet/script.h"
#include "tools/kovnet/session.h"

namespace kov::kovnet {

namespace {

constexpr int kNoStatusFailure = 1;

std::optional<ConnectionSettings> settingsOf(const Options& options, std::string& error) {
    // With neither option given, the hash keeps the default from {}.
    ConnectionSettings settings{options.host, options.port, options.user, {}};
    if (options.hash) {
        settings.hash = *options.hash;
    } else if (options.password) {
        auto made = hashPassword(*options.password);
        if (!made) {
            error = "a password has at most 32 characters";
            return std::nullopt;
        }
        settings.hash = *made;
    }
    return settings;
}

}  // namespace

int exitCode(Status status) {
    if (status == kSuccess) return 0;
    // Uses the status's low byte, so 0x00010005 exits with 5. When that byte is 0, as in
    // 0x00010100, the code is 1, so a failing status never exits 0.
    return (status & 0xFF) != 0 ? static_cast<int>(status & 0xFF) : 1;
}

int runProgram(const Options& options, std::FILE* out, std::FILE* errors) {
    std::string error;
    auto commands = expandScripts(options.commands, error);
    // The settings are built only when the scripts expanded, so `error` holds the first message.
    auto settings = commands ? settingsOf(options, error) : std::nullopt;
    if (!commands || !settings) {
        std::fprintf(errors, "kovnet: %s\n", error.c_str());
        return kNoStatusFailure;
    }

    netclient::NetClient client;
    auto login = connectAndLogin(client, *settings, error);
    if (!login) {
        std::fprintf(errors, "kovnet: %s\n", error.c_str());
        return kNoStatusFailure;
    }
    if (*login != kLoginAccepted) {
        std::fprintf(errors, "kovnet: login: Status %8.8X %s\n", *login, statusText(*login).c_str());
        return exitCode(*login);
    }

    Session session(client, *settings, out, errors);
    session.setLoginStatus(*login);
    for (const Invocation& command : *commands) {
        const Status status = command.spec->run(session, command);
        // Each command's output is flushed before any message about it is written to `errors`.
        std::fflush(out);
        // A lost connection is checked before the status, since the status of a command that lost
        // it says nothing more.
        if (session.lost()) {
            std::fprintf(errors, "kovnet: %s: the connection to the server was lost\n",
                         std::string(command.name()).c_str());
            return kNoStatusFailure;
        }
        if (status == kNoAnswer) return kNoStatusFailure;  // the command has said why
        if (status != kSuccess) {
            std::fprintf(errors, "kovnet: %s: Status %8.8X %s\n", std::string(command.name()).c_str(), status,
                         statusText(status).c_str());
            return exitCode(status);
        }
    }
    return 0;
}

}  // namespace kov::kovnet
