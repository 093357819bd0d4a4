// The built kovgc program against the scripted host on 127.0.0.1, on the
// offscreen platform with private settings folders: the whole road from the
// command line through the connect thread, the receiver thread and the tick
// to the sender.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/kovhost/scripted_host.h"

// The test's own environment, copied into the child's.
extern char** environ;

namespace kov {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Runs kovgc with the arguments; stops it (SIGTERM, then SIGKILL) when the test ends.
class ClientProgram {
public:
    // If the scratch folder cannot be made, the program is never started and started() reports
    // false.
    explicit ClientProgram(const std::vector<std::string>& arguments) {
        const char* base = std::getenv("KOV_TEST_TMP");
        std::filesystem::path root = base != nullptr && *base != '\0' ? base : ::testing::TempDir();
        std::filesystem::create_directories(root);
        std::string pattern = (root / "kovgc-program-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        root_ = pattern;
        std::vector<std::string> environment;
        // The child gets this process's environment plus XDG folders under the scratch root, so
        // the program's settings and paths stay inside this run.
        for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
        for (const char* name : {"config", "system", "data", "runtime"}) std::filesystem::create_directory(root_ / name);
        ::chmod((root_ / "runtime").c_str(), 0700);
        environment.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
        environment.push_back("XDG_CONFIG_DIRS=" + (root_ / "system").string());
        environment.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
        environment.push_back("XDG_RUNTIME_DIR=" + (root_ / "runtime").string());
        environment.push_back("QT_QPA_PLATFORM=offscreen");

        // argv[0] is the program path. The char* arrays point into these strings, which live until
        // posix_spawn returns, and both arrays end with a null pointer.
        std::vector<std::string> argv{KOVGC_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> argPointers;
        for (std::string& argument : argv) argPointers.push_back(argument.data());
        argPointers.push_back(nullptr);
        std::vector<char*> envPointers;
        for (std::string& entry : environment) envPointers.push_back(entry.data());
        envPointers.push_back(nullptr);
        if (::posix_spawn(&pid_, KOVGC_PROGRAM, nullptr, nullptr, argPointers.data(), envPointers.data()) != 0)
            pid_ = -1;
    }
    // Gives the program up to 50 polls of 100 ms, about five seconds, to exit on SIGTERM. After
    // that it kills the program and waits so no child is left unreaped.
    ~ClientProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 50 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(100ms);
            if (::waitpid(pid_, &status, WNOHANG) == 0) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
            }
        }
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    bool started() const { return pid_ > 0; }

private:
    std::filesystem::path root_;
    pid_t pid_ = -1;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.listen(), 0); }
    std::string address() const { return "127.0.0.1:" + std::to_string(host.port()); }
    // skip is clamped to the count received, so skipping past the end gives an empty result rather
    // than an iterator past the end.
    Bytes receivedAfter(std::size_t skip) const {
        const Bytes all = host.received();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(std::min(skip, all.size())), all.end());
    }

    kovhost::ScriptedHost host;
};

TEST_F(ProgramTest, KovTermSessionStartsAndAnswersTheIdentificationRequest) {
    ClientProgram client({address()});
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(host.waitForClient(20s));
    // The client's session start is at least 30 bytes; only its first 7 are checked.
    ASSERT_TRUE(host.waitForReceived(30, 20s));
    const Bytes start = host.received();
    EXPECT_EQ(Bytes(start.begin(), start.begin() + 7), (Bytes{0x19, 0x06, 0x00, 0x00, 8, 25, 80}));

    // Sends the host's one-byte request. The answer is expected right after the first 30 bytes.
    ASSERT_TRUE(host.send(Bytes{0xF5}));
    const std::string identification = "\xF4M8V3Y%E715T8";
    ASSERT_TRUE(host.waitForReceived(30 + identification.size(), 20s));
    EXPECT_EQ(receivedAfter(30), Bytes(identification.begin(), identification.end()));
}

TEST_F(ProgramTest, TelnetNegotiationIsAnsweredThroughTheScreenStage) {
    ClientProgram client({address(), "--telnet"});
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(host.waitForClient(20s));
    ASSERT_TRUE(host.send(Bytes{0xFF, 0xFD, 0x18, 'h', 'i'}));  // IAC DO 24, then text
    ASSERT_TRUE(host.waitForReceived(3, 20s));
    // Expects exactly these three bytes: the reply to the negotiation, with nothing before it and
    // no echo of the text.
    EXPECT_EQ(host.received(), (Bytes{0xFF, 0xFB, 0x18}));  // IAC WILL 24, and no session start record
}

}  // namespace
}  // namespace kov
