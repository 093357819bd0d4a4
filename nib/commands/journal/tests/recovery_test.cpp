// Recovery of a killed editor: the editor runs as a child process on a copy
// of a text file and takes a few hundred random editing keys; it is killed
// with SIGKILL at a random moment, then started again with RECOVER. The
// recovered buffer must equal the buffer of a fresh run that took the same
// keys up to the last keystroke the journal had on disk.
//
// Rounds are seeded: NIB_RECOVERY_ROUNDS (default 10) sets how many run,
// NIB_RECOVERY_SEED (default 1) the seed of the first.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/posix_io.h"
#include "nib/commands/journal/journal_stream.h"

#ifndef NIB_SESSION_DRIVER
#error "NIB_SESSION_DRIVER names the driver program"
#endif
#ifndef NIB_SAMPLE_TEXT
#error "NIB_SAMPLE_TEXT names the text file that is edited"
#endif

namespace nib {
namespace {

namespace fs = std::filesystem;
using ScanCodes = std::vector<std::uint8_t>;

// Editing keys that each give exactly one keystroke and open no prompt, no
// file, no exit and no program: typing, Return, rubout, Tab, the grey
// cursor and page keys, Insert and Delete, and the keypad's motion, cut,
// append, select and delete keys.
const std::vector<ScanCodes>& editingKeys() {
    static const std::vector<ScanCodes> keys = [] {
        std::vector<ScanCodes> k;
        for (std::uint8_t letter : {0x10, 0x11, 0x12, 0x13, 0x14, 0x1E, 0x1F, 0x20, 0x2C, 0x2D, 0x31, 0x32}) {
            k.push_back({letter});
            k.push_back({letter});
            k.push_back({0x2A, letter, 0xAA});  // with Shift
        }
        for (std::uint8_t digit = 0x02; digit <= 0x0B; digit += 3) k.push_back({digit});
        k.insert(k.end(), {{0x39}, {0x39}, {0x1C}, {0x1C}, {0x0E}, {0x0E}, {0x0F}});
        for (std::uint8_t grey : {0x48, 0x50, 0x4B, 0x4D, 0x47, 0x4F, 0x49, 0x51, 0x52, 0x53}) k.push_back({0xE0, grey});
        for (std::uint8_t pad : {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x4E}) {
            k.push_back({pad});
        }
        return k;
    }();
    return keys;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The driver as a child with a pipe to its standard input (or /dev/null).
struct Child {
    pid_t pid = -1;
    kov::UniqueFd input;
};

Child startDriver(const fs::path& folder, const std::vector<std::string>& arguments, bool withInput) {
    int pipeFds[2] = {-1, -1};
    if (withInput && ::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    std::vector<std::string> argv = {NIB_SESSION_DRIVER};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = withInput ? pipeFds[0] : ::open("/dev/null", O_RDONLY);
        const int out = ::open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
            ::chdir(folder.c_str()) != 0) {
            ::_exit(127);
        }
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    Child child;
    child.pid = pid;
    if (withInput) {
        ::close(pipeFds[0]);
        child.input = kov::UniqueFd(pipeFds[1]);
    }
    return child;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// A run that takes `keys` and ends when they do; its buffer in `dump`.
bool runToEnd(const fs::path& folder, const std::vector<std::string>& arguments, const ScanCodes& keys) {
    Child child = startDriver(folder, arguments, true);
    if (child.pid < 0) return false;
    const bool written = kov::writeFull(child.input.get(), keys.data(), keys.size());
    child.input.reset();
    const int status = waitFor(child.pid);
    return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct RoundResult {
    std::size_t keysSent = 0;
    std::size_t keysJournalled = 0;
};

// One round: returns what happened; failures are recorded by the checks.
RoundResult runRound(const fs::path& folder, unsigned seed) {
    std::mt19937 random(seed);
    const std::vector<ScanCodes>& choices = editingKeys();
    const std::size_t count = 200 + random() % 200;
    std::vector<ScanCodes> keys;
    for (std::size_t i = 0; i < count; ++i) keys.push_back(choices[random() % choices.size()]);
    const std::size_t killAfter = random() % (count + 1);
    const auto pause = std::chrono::microseconds(random() % 3000);

    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(NIB_SAMPLE_TEXT, folder / "work.txt");
    fs::copy_file(NIB_SAMPLE_TEXT, folder / "reference.txt");

    // The session that is killed: keys go in a few at a time, so that the
    // kill finds the editor busy somewhere in the middle.
    Child child = startDriver(folder, {"work.txt", "/INIT=none"}, true);
    EXPECT_GT(child.pid, 0);
    RoundResult result;
    // The journal appears once the session has started.
    for (int wait = 0; wait < 2000 && !fs::exists(folder / "work.JOU"); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (std::size_t i = 0; i < killAfter; ++i) {
        if (!kov::writeFull(child.input.get(), keys[i].data(), keys[i].size())) break;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    result.keysSent = killAfter;
    std::this_thread::sleep_for(pause);
    ::kill(child.pid, SIGKILL);
    waitFor(child.pid);
    child.input.reset();

    // What reached the disk: the journal's keystrokes after its state key
    // (its file mark is no keystroke).
    const JournalDecoding journal = decodeJournal(readFile(folder / "work.JOU"));
    const auto keystrokes = static_cast<std::size_t>(std::count_if(
        journal.events.begin(), journal.events.end(), [](const JournalEvent& e) { return !e.file && !e.position; }));
    result.keysJournalled = keystrokes == 0 ? 0 : keystrokes - 1;
    EXPECT_LE(result.keysJournalled, killAfter) << "seed " << seed;

    EXPECT_TRUE(runToEnd(folder, {"--dump=recovered.txt", "work.txt", "/INIT=none/RECOVER"}, {})) << "seed " << seed;
    ScanCodes reference;
    for (std::size_t i = 0; i < result.keysJournalled && i < keys.size(); ++i) {
        reference.insert(reference.end(), keys[i].begin(), keys[i].end());
    }
    EXPECT_TRUE(runToEnd(folder, {"--dump=expected.txt", "reference.txt", "/INIT=none/NOJOURNAL"}, reference))
        << "seed " << seed;
    EXPECT_EQ(readFile(folder / "recovered.txt"), readFile(folder / "expected.txt"))
        << "seed " << seed << ": " << result.keysJournalled << " of " << killAfter << " keys journalled";
    return result;
}

unsigned environmentNumber(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != 0 ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

TEST(Recovery, AKilledEditorIsRebuiltUpToItsLastJournalledKey) {
    const unsigned rounds = environmentNumber("NIB_RECOVERY_ROUNDS", 10);
    const unsigned firstSeed = environmentNumber("NIB_RECOVERY_SEED", 1);
    const char* base = std::getenv("KOV_TEST_TMP");
    const std::string parent = base != nullptr && *base != 0 ? base : "/tmp";
    fs::create_directories(parent);  // the first test of a fresh build makes it
    std::string pattern = parent + "/nibrecover-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = fs::path(pattern) / "round";
    unsigned identical = 0;
    std::size_t journalled = 0;
    // The first round that differs stops the test, its seed in the failure.
    for (unsigned round = 0; round < rounds && !::testing::Test::HasFailure(); ++round) {
        const RoundResult result = runRound(folder, firstSeed + round);
        journalled += result.keysJournalled;
        if (!::testing::Test::HasFailure()) ++identical;
    }
    std::printf("recovery rounds: %u of %u identical, %zu keys journalled in all\n", identical, rounds, journalled);
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace nib
