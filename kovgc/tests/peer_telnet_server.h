// A real Telnet server for the end-to-end tests: Debian's inetutils telnetd,
// started for one connection by a small accept-and-exec launcher. The
// launcher listens on 127.0.0.1 at a free port; for the accepted connection
// it runs telnetd with the socket as its standard input and output, as an
// inetd would, and with a login program of the test's own in place of
// /bin/login, so that no real login happens.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/posix_io.h"

namespace kov::testing {

inline constexpr const char* kTelnetdPath = "/usr/sbin/telnetd";

// Whether the Telnet server is installed (the tests skip without it).
bool telnetdInstalled();

// A folder of its own under the tests' temporary folder, removed at the end.
class PeerFolder {
public:
    explicit PeerFolder(const std::string& prefix);
    ~PeerFolder();
    PeerFolder(const PeerFolder&) = delete;
    PeerFolder& operator=(const PeerFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TelnetServer {
public:
    // Listens at once; port() is 0 when that failed.
    TelnetServer();
    // Ends the login program's processes and telnetd, by their ids.
    ~TelnetServer();
    TelnetServer(const TelnetServer&) = delete;
    TelnetServer& operator=(const TelnetServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    // Waits at most `limit` for the client's connection, then runs telnetd on
    // it with `loginScript` as its login program: "/bin/sh SCRIPT FOLDER".
    // The script writes its process id to FOLDER/login.pid (it leads its own
    // session, so that id names its process group). False when no
    // connection came or telnetd could not be started.
    bool serveOne(const std::filesystem::path& loginScript, const std::filesystem::path& folder,
                  std::chrono::milliseconds limit);

    // telnetd has ended (the login program exited and the session closed).
    bool telnetdEnded();

private:
    void stopLoginProgram();
    void stopTelnetd();

    UniqueFd listener_;
    std::uint16_t port_ = 0;
    pid_t telnetd_ = -1;
    std::filesystem::path loginPidFile_;
    std::string loginScriptName_;
};

}  // namespace kov::testing
