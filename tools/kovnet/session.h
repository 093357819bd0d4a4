// What kovnet's commands work through: one logged-in connection, where to
// print, and the settings to open more connections (the load mode). A
// connection that fails marks the session lost; the runner stops there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "common/status.h"
#include "tools/kovnetclient/net_client.h"

namespace kov::kovnet {

inline constexpr Status kLoginAccepted = 0x200101E9;
// The status of an answer that never came, or of a failure that has no
// status of its own and that the command has reported itself: the runner
// reports the lost connection, or nothing more.
inline constexpr Status kNoAnswer = 0xFFFFFFFF;

struct ConnectionSettings {
    std::string host;
    std::uint16_t port = 0;
    std::string user;
    netclient::PasswordHash hash{};
};

// Connects and sends the login frame: the login reply's status, or nullopt
// with the reason in `problem` when there is no connection or no reply.
std::optional<Status> connectAndLogin(netclient::NetClient& client, const ConnectionSettings& settings,
                                      std::string& problem);

// "Success", the system's text of the status, or "Error XXXXXXXX".
std::string statusText(Status status);

class Session {
public:
    Session(netclient::NetClient& client, ConnectionSettings settings, std::FILE* out, std::FILE* errors)
        : client_(client), settings_(std::move(settings)), out_(out), errors_(errors) {}

    // Sends the request with the next identifier and reads its reply;
    // nullopt (and the session lost) when the connection failed.
    std::optional<netclient::Reply> call(netclient::Request request);
    // The same, as the reply's status and the reply (kNoAnswer and an empty
    // reply when the connection failed).
    struct Answer {
        Status status = kNoAnswer;
        netclient::Reply reply;
    };
    Answer ask(netclient::Request request);
    std::uint32_t nextIdentifier() { return ++identifier_; }
    bool lost() const { return lost_; }
    void markLost() { lost_ = true; }

    netclient::NetClient& client() { return client_; }
    const ConnectionSettings& settings() const { return settings_; }
    std::FILE* out() const { return out_; }
    std::FILE* errors() const { return errors_; }
    Status loginStatus() const { return loginStatus_; }
    void setLoginStatus(Status status) { loginStatus_ = status; }

private:
    netclient::NetClient& client_;
    ConnectionSettings settings_;
    std::FILE* out_;
    std::FILE* errors_;
    std::uint32_t identifier_ = 0;
    bool lost_ = false;
    Status loginStatus_ = kSuccess;
};

}  // namespace kov::kovnet
