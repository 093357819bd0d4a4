#include "peer_telnet_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace kov::testing {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long a stopped process is given before the next, harder signal.
constexpr auto kStopGrace = 5s;
constexpr auto kStopPoll = 20ms;

std::filesystem::path testTemporaryRoot() {
    const char* base = std::getenv("KOV_TEST_TMP");
    std::filesystem::path root = base != nullptr && *base != '\0' ? base : ::testing::TempDir();
    std::filesystem::create_directories(root);
    return root;
}

// The text of /proc/PID/cmdline, its arguments joined by blanks; empty when
// the process is gone.
std::string commandLineOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (char& c : text)
        if (c == '\0') c = ' ';
    return text;
}

// Waits for a child of ours; true when it was reaped within `limit`.
bool reapWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD)) return true;
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(kStopPoll);
    }
}

}  // namespace

bool telnetdInstalled() { return ::access(kTelnetdPath, X_OK) == 0; }

PeerFolder::PeerFolder(const std::string& prefix) {
    std::string pattern = (testTemporaryRoot() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

PeerFolder::~PeerFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

TelnetServer::TelnetServer() {
    UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
    if (::listen(socket.get(), 1) != 0) return;
    socklen_t length = sizeof address;
    if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    port_ = ntohs(address.sin_port);
    listener_ = std::move(socket);
}

TelnetServer::~TelnetServer() {
    stopTelnetd();
    stopLoginProgram();
}

bool TelnetServer::serveOne(const std::filesystem::path& loginScript, const std::filesystem::path& folder,
                            std::chrono::milliseconds limit) {
    if (!listener_ || telnetd_ > 0) return false;
    pollfd waiting{listener_.get(), POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(limit.count())) != 1) return false;
    UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection) return false;
    listener_.reset();

    loginPidFile_ = folder / "login.pid";
    loginScriptName_ = loginScript.string();
    // telnetd splits the login command into words; it runs it on the
    // pseudo-terminal it made, as the leader of a new session.
    std::vector<std::string> arguments{kTelnetdPath, "--no-hostinfo",
                                       "--exec-login=/bin/sh " + loginScript.string() + " " + folder.string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, connection.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, connection.get(), STDOUT_FILENO);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, kTelnetdPath, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    telnetd_ = pid;
    return true;
}

bool TelnetServer::telnetdEnded() {
    if (telnetd_ <= 0) return true;
    int status = 0;
    const pid_t done = ::waitpid(telnetd_, &status, WNOHANG);
    if (done == telnetd_ || (done < 0 && errno == ECHILD)) {
        telnetd_ = -1;
        return true;
    }
    return false;
}

void TelnetServer::stopTelnetd() {
    if (telnetdEnded()) return;
    ::kill(telnetd_, SIGTERM);
    if (!reapWithin(telnetd_, kStopGrace)) {
        ::kill(telnetd_, SIGKILL);
        reapWithin(telnetd_, kStopGrace);
    }
    telnetd_ = -1;
}

// The login program and whatever it started (vttest, a shell) share its
// process group. They are telnetd's, not ours, so they cannot be reaped here:
// they are ended by the group's id while the group leader still runs the
// test's script.
void TelnetServer::stopLoginProgram() {
    if (loginPidFile_.empty()) return;
    std::ifstream in(loginPidFile_);
    pid_t leader = 0;
    if (!(in >> leader) || leader <= 1) return;
    const auto ours = [&] { return commandLineOf(leader).find(loginScriptName_) != std::string::npos; };
    if (!ours()) return;
    ::kill(-leader, SIGKILL);
    const auto until = Clock::now() + kStopGrace;
    while (ours() && Clock::now() < until) std::this_thread::sleep_for(kStopPoll);
}

}  // namespace kov::testing
