// The kovhost program playing a script of transfer steps against the client
// over 127.0.0.1: a file offered and fetched with GET, a file sent with SEND
// and stored by the host, and a step that fails ending the script.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <random>

#include "kovgc/session/app_settings.h"
#include "kovgc/tests/transfer_temp.h"
#include "peer_session.h"

extern char** environ;

namespace kov::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kScriptLimit = 240s;

// The kovhost program with a script, its standard output read through a pipe.
class HostProgram {
public:
    explicit HostProgram(std::string script) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        output_ = ends[0];
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        std::string program = KOVHOST_PROGRAM;
        char* arguments[] = {program.data(), script.data(), nullptr};
        if (::posix_spawn(&pid_, KOVHOST_PROGRAM, &actions, nullptr, arguments, environ) != 0) pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
    }
    ~HostProgram() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) ::close(output_);
    }
    HostProgram(const HostProgram&) = delete;
    HostProgram& operator=(const HostProgram&) = delete;

    // The port of its first line, "listening on 127.0.0.1:PORT"; 0 when it
    // did not say within a few seconds.
    std::uint16_t port() {
        std::string line;
        for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
            if (!readSome(100ms)) return 0;
            text_ += chunk_;
            if (std::size_t end = text_.find('\n'); end != std::string::npos) {
                line = text_.substr(0, end);
                break;
            }
        }
        std::size_t colon = line.rfind(':');
        std::uint16_t port = 0;
        if (colon != std::string::npos) std::from_chars(line.data() + colon + 1, line.data() + line.size(), port);
        return port;
    }
    // Its exit status once it ended. What it prints is read meanwhile, so that
    // a long report never blocks it.
    std::optional<int> exited() {
        while (readSome(0ms)) {}
        if (status_ || pid_ <= 0) return status_;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }
    bool running() const { return pid_ > 0; }

private:
    // False at the end of the output or when nothing came in `wait`.
    bool readSome(std::chrono::milliseconds wait) {
        pollfd ready{output_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
        char buffer[4096];
        ssize_t count = ::read(output_, buffer, sizeof buffer);
        if (count <= 0) return false;
        chunk_.assign(buffer, static_cast<std::size_t>(count));
        return true;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string chunk_;
    std::string text_;
    std::optional<int> status_;
};

std::vector<std::uint8_t> randomBytes(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> content(size);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < size; ++i) content[i] = i < 256 ? static_cast<std::uint8_t>(i) : random();
    return content;
}

// Names in the script and the host's command lines are relative to the
// scratch folder, the current directory of both programs.
class HostScript : public ::testing::Test {
protected:

    // Plays `steps` against the client; the program's exit status, or -1
    // when it did not end in time.
    int play(const std::string& steps) {
        std::ofstream(folder_ / "script.txt") << steps;
        HostProgram host(folder_ / "script.txt");
        EXPECT_TRUE(host.running());
        std::uint16_t port = host.port();
        EXPECT_NE(port, 0);
        if (port == 0) return -1;
        PeerSession session(2ms);
        session.settings().set(settings::kDownloadDirectory, folder_ / "downloads");
        session.start("127.0.0.1:" + std::to_string(port), false);
        if (!session.runUntil([&] { return host.exited().has_value(); }, kScriptLimit)) return -1;
        // What the host sent last may still be on its way.
        session.runUntilSettled(50ms, 5s);
        screen_ = session.screenText();
        return *host.exited();
    }

    test::TransferFolder folder_;
    test::CurrentFolder current_{folder_.path()};
    std::string screen_;  // the client's screen after the script
};

TEST_F(HostScript, OffersFetchesAndStoresFilesWhole) {
    std::vector<std::uint8_t> down = randomBytes(300000, 1), up = randomBytes(200001, 2);
    folder_.put("offered.bin", down);
    folder_.put("downloads/UP.BIN", up);  // the host reads in the download folder only
    EXPECT_EQ(play("level 3\n"
                   "offer DOWN.BIN offered.bin\n"
                   "command GET DOWN.BIN\n"
                   "download DOWN.BIN\n"
                   "command SEND DOWNLOADS\\UP.BIN\n"
                   "upload UP.BIN stored.bin\n"
                   "text Both went whole.\n"),
              0);
    EXPECT_NE(screen_.find("Both went whole."), std::string::npos) << "text after a transfer is screen text\n"
                                                                   << screen_;
    EXPECT_TRUE(folder_.get("downloads/DOWN.BIN") == down);
    EXPECT_TRUE(folder_.get("stored.bin") == up);
}

TEST_F(HostScript, AFailedTransferEndsTheScript) {
    EXPECT_EQ(play("command GET NOTHERE.BIN\n"
                   "download NOTHERE.BIN\n"
                   "text not reached\n"),
              1);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "downloads/NOTHERE.BIN"));
}

}  // namespace
}  // namespace kov::testing
