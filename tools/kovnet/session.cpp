/*
 * Opens and logs in a connection, turns statuses into text, and carries a Session's requests over
 * its one client. connectAndLogin reports connect and login failures as text in `problem`.
 * Session::call gives each request a fresh identifier and marks the session lost as soon as a call
 * gets no reply. After that, call and ask return nothing without using the socket.
 */
#include "tools/kovnet/session.h"

#include <cstring>

#include "common/messages.h"

namespace kov::kovnet {

std::optional<Status> connectAndLogin(netclient::NetClient& client, const ConnectionSettings& settings,
                                      std::string& problem) {
    if (int error = client.connect(settings.host, settings.port); error != 0) {
        // kHostNotFound comes with the resolver's reason; any other nonzero value is an errno.
        problem = error == netclient::NetClient::kHostNotFound
                      ? "unknown host " + settings.host + " (" + client.lookupProblem() + ")"
                      : "cannot connect to " + settings.host + " port " + std::to_string(settings.port) + ": " +
                            std::strerror(error);
        return std::nullopt;
    }
    auto login = client.login(settings.user, settings.hash);
    if (!login) {
        problem = "the server sent no login reply";
        return std::nullopt;
    }
    // The reply's status is returned even when it rejects the login; the caller decides what that
    // means.
    return login->status;
}

std::string statusText(Status status) {
    // Two statuses have fixed texts; every other status is looked up in the system message table.
    if (status == kSuccess) return "Success";
    if (status == kLoginAccepted) return "Login accepted";
    return formatMessage(systemMessages(), status);
}

std::optional<netclient::Reply> Session::call(netclient::Request request) {
    if (lost_) return std::nullopt;
    // Each request that is sent gets an identifier one above the last, starting at 1.
    request.identifier = nextIdentifier();
    auto reply = client_.call(request);
    if (!reply) lost_ = true;
    return reply;
}

Session::Answer Session::ask(netclient::Request request) {
    auto reply = call(std::move(request));
    if (!reply) return {};
    return {reply->status, std::move(*reply)};
}

}  // namespace kov::kovnet
