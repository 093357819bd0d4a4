// kovnet's commands run in this process against a whole server on
// 127.0.0.1 over a temporary drive C:, as a user would run them.
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/posix_io.h"
#include "kovhub/tests/e2e_fixture.h"
#include "tools/kovnet/options.h"
#include "tools/kovnet/runner.h"

namespace kov::kovnet {
namespace {

// What one in-process run gave back. exitStatus stays -1 when the options were refused and nothing
// ran.
struct Outcome {
    int exitStatus = -1;
    std::string out, errors;
};

// A captured stream in memory, read back once it is closed.
class Capture {
public:
    // open_memstream allocates and grows text_ as the stream is written; text_ and size_ are only
    // settled after a flush or close.
    Capture() : file_(open_memstream(&text_, &size_)) {}
    // If take() was never called the stream is still open and is closed here; the buffer belongs
    // to the caller after open_memstream, so it is freed even when empty.
    ~Capture() {
        if (file_ != nullptr) std::fclose(file_);
        std::free(text_);
    }
    std::FILE* file() const { return file_; }
    // Call once, after the writer is done: closing settles text_ and size_, and file() is null
    // afterwards.
    std::string take() {
        std::fclose(file_);
        file_ = nullptr;
        return std::string(text_, size_);
    }

private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

class KovnetCommands : public hub::testing::HubTest {
protected:
    // Each test gets its own server, started before the body runs; server, root, diskFile and
    // diskContent come from HubTest.
    KovnetCommands() { start(); }

    // kovnet --port PORT WORDS..., run in this process.
    Outcome kovnet(std::vector<std::string> words) {
        // arguments holds string_views into port and into the by-value words, and both live until
        // the function returns.
        const std::string port = std::to_string(server->port());
        std::vector<std::string_view> arguments{"--port", port};
        arguments.insert(arguments.end(), words.begin(), words.end());
        Outcome run;
        std::string error;
        // A refused command line fails the test through EXPECT_TRUE and returns run unchanged,
        // with exitStatus -1.
        auto options = parseOptions(arguments, error);
        EXPECT_TRUE(options) << error;
        if (!options) return run;
        Capture out, errors;
        // Both streams are read back only after runProgram returns, because take() closes them.
        run.exitStatus = runProgram(*options, out.file(), errors.file());
        run.out = out.take();
        run.errors = errors.take();
        return run;
    }

    std::string localPath(std::string_view name) const { return root.at(std::string(name)); }
};

// The bytes differ from their neighbours and from the same offset in other 4 KiB stretches. For
// example, i=1 gives 7919&0xFF = 0xEF, and i=4096 gives 1, since 4096*7919 is a multiple of 256.
std::string patternedBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 4096) & 0xFF);
    return bytes;
}

std::string fileContent(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(KovnetCommands, PutAndGetCarryAFileOfSeveralPiecesUnchanged) {
    // Three whole 1 MiB pieces and a ragged end.
    const std::string content = patternedBytes(3 * 1024 * 1024 + 12345);
    const std::string local = root.file("local.bin", content);

    Outcome put = kovnet({"put", local, "C:\\COPY.BIN"});
    ASSERT_EQ(put.exitStatus, 0) << put.errors;
    EXPECT_TRUE(diskContent("COPY.BIN") == content);

    Outcome get = kovnet({"get", "C:\\COPY.BIN", localPath("back.bin")});
    ASSERT_EQ(get.exitStatus, 0) << get.errors;
    EXPECT_TRUE(fileContent(localPath("back.bin")) == content);
    EXPECT_NE(get.out.find(": 3158073 bytes in "), std::string::npos) << get.out;
}

// The connection ends in the middle of a put: the target is left as it was,
// not cut short under its own name.
TEST_F(KovnetCommands, InterruptedPutLeavesTheTargetAlone) {
    diskFile("TARGET.BIN", "the old content");
    const std::string pipe = localPath("feed");
    // A named pipe makes the put read from a source that blocks. The feeder's open waits until
    // kovnet opens the pipe for reading, and the write end stays open past stop(), so the put is
    // still waiting for bytes when the connection drops.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread feeder([&] {
        UniqueFd writer(::open(pipe.c_str(), O_WRONLY | O_CLOEXEC));
        const std::string piece = patternedBytes(2 * 1024 * 1024);
        (void)writeFull(writer.get(), piece.data(), piece.size());
        server->stop();  // the connection ends while the put waits for more
    });
    Outcome put = kovnet({"put", pipe, "C:\\TARGET.BIN"});
    // Joined before the checks so the server has stopped and the put has returned.
    feeder.join();
    EXPECT_NE(put.exitStatus, 0);
    EXPECT_EQ(diskContent("TARGET.BIN"), "the old content");
}

// A whole put replaces the target and leaves no temporary name behind.
TEST_F(KovnetCommands, PutReplacesTheTargetOnlyWhenWhole) {
    diskFile("TARGET.BIN", "the old content");
    const std::string content = patternedBytes(1024 * 1024 + 7);
    Outcome put = kovnet({"put", root.file("new.bin", content), "C:\\TARGET.BIN"});
    ASSERT_EQ(put.exitStatus, 0) << put.errors;
    EXPECT_TRUE(diskContent("TARGET.BIN") == content);
    std::vector<std::string> left;
    // TARGET.BIN as the only entry in the disk directory shows that no second name survives the
    // replacement.
    for (const auto& entry : std::filesystem::directory_iterator(root.at("disk"))) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"TARGET.BIN"});
}

TEST_F(KovnetCommands, PutOfWhatCannotBeReadLeavesTheServerUntouched) {
    const std::string folder = localPath("a-folder");
    std::filesystem::create_directory(folder);
    // A directory and a path that does not exist both fail locally. rfind(prefix, 0) == 0 tests
    // that the error text starts with the prefix.
    for (const std::string& local : {folder, localPath("missing.bin")}) {
        Outcome put = kovnet({"put", local, "C:\\COPY.BIN"});
        EXPECT_NE(put.exitStatus, 0);
        EXPECT_EQ(put.errors.rfind("kovnet: cannot ", 0), 0u) << put.errors;
        EXPECT_FALSE(std::filesystem::exists(root.at("disk/COPY.BIN"))) << local;
    }
    // An empty file is no failure: it makes an empty remote file.
    Outcome empty = kovnet({"put", root.file("empty.bin", ""), "C:\\EMPTY.BIN"});
    EXPECT_EQ(empty.exitStatus, 0) << empty.errors;
    EXPECT_EQ(diskContent("EMPTY.BIN"), "");
}

TEST_F(KovnetCommands, GetOfAWholeNumberOfPiecesAndOfAnEmptyFile) {
    // The two edges of a whole-piece transfer: no bytes at all, and exactly one 1 MiB piece with
    // nothing after it.
    for (std::size_t size : {std::size_t{0}, std::size_t{1024 * 1024}}) {
        const std::string content = patternedBytes(size);
        diskFile("EXACT.BIN", content);
        Outcome get = kovnet({"get", "C:\\EXACT.BIN", localPath("exact.bin")});
        ASSERT_EQ(get.exitStatus, 0) << get.errors;
        EXPECT_EQ(fileContent(localPath("exact.bin")).size(), size);
        EXPECT_TRUE(fileContent(localPath("exact.bin")) == content);
    }
}

TEST_F(KovnetCommands, DirListsFullNamesAndSizesDownTheTree) {
    diskFile("DATA/A.TXT", "a");
    diskFile("DATA/NOTES.DAT", "nnnn");
    diskFile("DATA/SUB/B.TXT", "bb");
    diskFile("DATA/SUB/DEEP/C.TXT", "ccc");
    struct Case {
        std::vector<std::string> words;
        std::string expected;
    };
    // Sizes are right-aligned in 12 columns, with "<DIR>" in their place for directories, then two
    // blanks and the full name; the totals count only file bytes.
    const Case cases[] = {
        // Recursive: the .TXT files of every level, directories not returned.
        {{"dir", "C:\\DATA\\...\\*.TXT"},
         "           1  C:\\DATA\\A.TXT\n"
         "           2  C:\\DATA\\SUB\\B.TXT\n"
         "           3  C:\\DATA\\SUB\\DEEP\\C.TXT\n"
         "Total of 3 entries, 6 bytes\n"},
        // One level, directories only.
        {{"dir", "C:\\DATA\\*.*", "--directories"},
         "       <DIR>  C:\\DATA\\.\n"
         "       <DIR>  C:\\DATA\\..\n"
         "       <DIR>  C:\\DATA\\SUB\n"
         "Total of 3 entries, 0 bytes\n"},
        // Files only, through a default.
        {{"dir", "*", "--default", "C:\\DATA\\*.DAT", "--files"},
         "           4  C:\\DATA\\NOTES.DAT\n"
         "Total of 1 entries, 4 bytes\n"},
    };
    for (const Case& c : cases) {
        Outcome dir = kovnet(c.words);
        EXPECT_EQ(dir.exitStatus, 0) << dir.errors;
        // c.words[1] names the pattern in a failure message.
        EXPECT_EQ(dir.out, c.expected) << c.words[1];
    }
}

TEST_F(KovnetCommands, ChainedCommandsShareTheirChannels) {
    // All the commands share one connection, so channel 3 from create is still open for write and
    // close. The second read gives no position, so it goes on from byte 5 and returns the 6 bytes
    // left of the 11, though 100 are asked.
    Outcome run = kovnet({"create", "3", "C:\\CHAIN.TXT", ";", "write", "3", "hello, node", ";", "close", "3", ";",
                      "open", "3", "C:\\CHAIN.TXT", "--read-only", ";", "read", "3", "5", "0", ";", "read", "3",
                      "100", ";", "close", "3"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    // Read data goes to standard output as it is, with no newline, so the two reads join into one
    // text.
    EXPECT_EQ(run.out,
              "Channel 3: C:\\CHAIN.TXT created\n"
              "Channel 3: 11 bytes written\n"
              "Channel 3: C:\\CHAIN.TXT open, 11 bytes\n"
              "hello"     // 5 bytes at 0
              ", node");  // the rest, from where that read ended
}

TEST_F(KovnetCommands, ScriptFileRunsItsLinesOnOneConnection) {
    // The script mixes a comment line, a nested mkdir, a quoted name with a blank and two commands
    // on one line joined by ";".
    const std::string script = root.file("steps.kov",
                                         "# make a file, then read it back\n"
                                         "mkdir C:\\OUT\\INNER\n"
                                         "create 1 \"C:\\OUT\\INNER\\WITH BLANK.TXT\" ; write 1 abc\n"
                                         "close 1\n"
                                         "open 1 \"C:\\OUT\\INNER\\WITH BLANK.TXT\"\n"
                                         "read 1 3 0\n");
    Outcome run = kovnet({"script", script});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.out,
              "Channel 1: C:\\OUT\\INNER\\WITH BLANK.TXT created\n"
              "Channel 1: 3 bytes written\n"
              "Channel 1: C:\\OUT\\INNER\\WITH BLANK.TXT open, 3 bytes\n"
              "abc");
    EXPECT_EQ(diskContent("OUT/INNER/WITH BLANK.TXT"), "abc");
}

TEST_F(KovnetCommands, FailureStopsTheRunWithTheStatusAndItsText) {
    diskFile("THERE.TXT", "x");
    Outcome run = kovnet({"stat", "C:\\THERE.TXT", ";", "open", "1", "C:\\MISSING.TXT", ";", "close", "1"});
    // Here, as in the login test, the exit status equals the last byte of the printed status: 5
    // for 30010005, 0x77 for 30010177.
    EXPECT_EQ(run.exitStatus, 5);
    EXPECT_EQ(run.errors, "kovnet: open: Status 30010005 File does not exist\n");
    EXPECT_NE(run.out.find("Size        1 bytes\n"), std::string::npos) << run.out;
    // The run stopped at the failed open, so the later close wrote nothing.
    EXPECT_EQ(run.out.find("close"), std::string::npos);
}

TEST_F(KovnetCommands, LoadModeReportsARateOverItsConnections) {
    // The regex captures the request count, the rate and p99; each must be above zero, with no
    // request failed.
    Outcome run = kovnet({"load", "--connections", "4", "--seconds", "1"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.out, match,
                                  std::regex("load: 4 connections, .* ([0-9]+) requests, 0 failed, ([0-9.]+) "
                                             "requests/s, p50 [0-9.]+ ms, p99 ([0-9.]+) ms")))
        << run.out;
    EXPECT_GT(std::stoull(match[1]), 0u);
    EXPECT_GT(std::stod(match[2]), 0.0);
    EXPECT_GT(std::stod(match[3]), 0.0);
    // The file the load made for itself is gone again.
    EXPECT_FALSE(std::filesystem::exists(root.at("data/KOVLOAD.DAT")));
    EXPECT_FALSE(std::filesystem::exists(root.at("disk/KOVLOAD.DAT")));
}

TEST_F(KovnetCommands, AnAddressThatIsNoDottedQuadIsNotLookedUp) {
    // The system's resolver would read it as 8.0.0.1.
    Outcome run = kovnet({"--host", "010.0.0.1", "ping"});
    // The address is refused as text, with status 1, before any connection is tried.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors.rfind("kovnet: unknown host 010.0.0.1 (not a dotted quad", 0), 0u) << run.errors;
}

TEST_F(KovnetCommands, LoginRefusedIsAFailureOfItsOwn) {
    // With accounting on, the server checks the login, and the unknown user NOBODY is refused.
    server->configuration().setAccounting(true);
    Outcome run = kovnet({"--user", "NOBODY", "login"});
    EXPECT_EQ(run.exitStatus, 0x77);
    EXPECT_EQ(run.errors, "kovnet: login: Status 30010177 Login refused\n");
}

}  // namespace
}  // namespace kov::kovnet
