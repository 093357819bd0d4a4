// Nodes that try to reach beyond what the server gives them: out of a drive
// through links, at the server's own files, past its limits.
#include <sys/resource.h>
#include <unistd.h>

#include "common/file_status.h"
#include "kovhub/tests/e2e_fixture.h"

namespace kov::hub::testing {
namespace {

using namespace file_status;

// A text carried in argument words, as code 106 takes its path.
std::vector<std::uint32_t> wordsOf(std::string_view text) {
    std::vector<std::uint32_t> words((text.size() + 4) / 4, 0);
    for (std::size_t i = 0; i < text.size(); ++i)
        words[i / 4] |= std::uint32_t{static_cast<std::uint8_t>(text[i])} << (8 * (i % 4));
    return words;
}

class Hostile : public HubTest {
protected:
    Hostile() {
        start();
        node = connect();
    }
    // Every name a search of `pattern` returns (context 0).
    std::vector<std::string> search(std::string_view pattern) {
        std::vector<std::string> names;
        if (call(*node, code::kOpenSearch, 0x02, {0, 0, 0}, {}, {text(1, pattern)}).status != kSuccess) return names;
        for (int i = 0; i < 1000; ++i) {
            Reply next = call(*node, code::kNextSearch, 0, {0, 256, 0, 0, 0, 0}, {{1, 256, 1}});
            if (next.status != kSuccess) break;
            names.push_back(textOf(next, 0));
        }
        return names;
    }
    std::unique_ptr<NetClient> node;
};

// Drive C: is "disk"; "outside" lies beside it. Links that lead out are
// refused for every operation; links that stay inside keep working.
TEST_F(Hostile, LinksDoNotLeadOutOfADrive) {
    ASSERT_TRUE(node);
    NetClient& n = *node;
    root.file("outside/secret.txt", "not for nodes");
    diskFile("sub/inside.txt", "for nodes");
    ASSERT_EQ(::symlink(root.at("outside").c_str(), root.at("disk/OUT").c_str()), 0);
    ASSERT_EQ(::symlink("../outside/new.txt", root.at("disk/DANGLE").c_str()), 0);
    ASSERT_EQ(::symlink("../outside/secret.txt", root.at("disk/sub/UP").c_str()), 0);
    ASSERT_EQ(::symlink("sub", root.at("disk/IN").c_str()), 0);
    ASSERT_EQ(::symlink(root.at("disk/sub/inside.txt").c_str(), root.at("disk/ABS").c_str()), 0);

    // Links that stay inside the drive, relative or absolute.
    EXPECT_EQ(call(n, code::kLookup, 0x01, {1, 0, 0}, {}, {text(2, "C:\\IN\\inside.txt")}).status, kSuccess);
    EXPECT_EQ(call(n, code::kLookup, 0x01, {2, 0, 0}, {}, {text(2, "C:\\ABS")}).status, kSuccess);

    // Every way out is refused, and nothing changes outside.
    struct Case {
        const char* what;
        std::uint32_t code;
        std::uint32_t modifier;
        std::vector<std::uint32_t> words;
        std::vector<InputBuffer> inputs;
    };
    const Case cases[] = {
        {"open through a folder link", code::kLookup, 0x01, {3, 0, 0}, {text(2, "C:\\OUT\\secret.txt")}},
        {"open a link to a file", code::kLookup, 0x01, {3, 0, 0}, {text(2, "C:\\sub\\UP")}},
        {"create through a dangling link", code::kCreate, 0, {3, 0, 0}, {text(2, "C:\\DANGLE")}},
        {"create in a linked folder", code::kCreate, 0, {3, 0, 0}, {text(2, "C:\\OUT\\made.txt")}},
        {"dots past the root", code::kLookup, 0x01, {3, 0, 0}, {text(2, "C:\\..\\outside\\secret.txt")}},
        {"information", code::kInformation, 0, {0, 0, 0, 64, 0}, {text(1, "C:\\OUT\\secret.txt")}},
        {"delete", code::kDelete, 0, {0, 0}, {text(1, "C:\\OUT\\secret.txt")}},
        {"rename out of it", code::kRename, 0, {0, 0, 0}, {text(1, "C:\\OUT\\secret.txt"), text(3, "C:\\got.txt")}},
        {"rename into it", code::kRename, 0, {0, 0, 0}, {text(1, "C:\\sub\\inside.txt"), text(3, "C:\\OUT\\x")}},
        {"create directory", code::kCreateDirectory, 0, {0, 0}, {text(1, "C:\\OUT\\NEWDIR\\X.DAT")}},
        {"search", code::kOpenSearch, 0, {0, 0, 1}, {text(1, "C:\\OUT\\*.*")}},
    };
    for (const Case& c : cases) {
        std::vector<OutputRequest> outputs;
        if (c.code == code::kInformation) outputs.push_back({3, 64, 1});
        Reply reply = call(n, c.code, c.modifier, c.words, outputs, c.inputs);
        EXPECT_NE(reply.status, kSuccess) << c.what;
        EXPECT_NE(reply.status, 0xFFFFFFFFu) << c.what;
    }
    EXPECT_EQ(call(n, code::kDefaultDirectory, 0, wordsOf("C:\\OUT")).status, kBadPath);
    EXPECT_FALSE(std::filesystem::exists(root.at("outside/new.txt")));
    EXPECT_FALSE(std::filesystem::exists(root.at("outside/made.txt")));
    EXPECT_FALSE(std::filesystem::exists(root.at("outside/NEWDIR")));
    EXPECT_FALSE(std::filesystem::exists(root.at("outside/x")));
    EXPECT_TRUE(std::filesystem::exists(root.at("outside/secret.txt")));
    EXPECT_TRUE(std::filesystem::exists(root.at("disk/sub/inside.txt")));

    // A subtree search does not descend through the link that leads out.
    for (const std::string& name : search("C:\\...\\*.*")) EXPECT_EQ(name.find("secret"), std::string::npos) << name;
}

// The data directory lies inside drive D:. Its own files are refused by
// every name that reaches them, and left out of searches; its other files
// are served.
TEST_F(Hostile, TheServersOwnFilesAreNeverServed) {
    ASSERT_TRUE(node);
    NetClient& n = *node;
    drives.map('D', root.path());
    root.file("data/KOVUAF.WIN", "hashes");
    root.file("data/KovNet.cfg", "settings");
    root.file("data/Event.Log", "events");
    root.file("data/OTHER.TXT", "served");
    ASSERT_EQ(::symlink("data/KOVUAF.WIN", root.at("ALIAS").c_str()), 0);

    struct Case {
        const char* what;
        std::uint32_t code;
        std::vector<std::uint32_t> words;
        std::vector<InputBuffer> inputs;
    };
    const Case cases[] = {
        {"open by drive", code::kLookup, {1, 0, 0}, {text(2, "D:\\data\\KOVUAF.WIN")}},
        {"open relative, other case", code::kLookup, {1, 0, 0}, {text(2, "kovuaf.win")}},
        {"open through a link", code::kLookup, {1, 0, 0}, {text(2, "D:\\ALIAS")}},
        {"open through the default", code::kLookup, {1, 0, 0}, {text(2, "KOVUAF"), text(3, "D:\\data\\*.WIN")}},
        {"create", code::kCreate, {1, 0, 0}, {text(2, "D:\\data\\KovNet.cfg")}},
        {"create a temporary name", code::kCreate, {1, 0, 0}, {text(2, "D:\\data\\KovNet.cfg.ABCDEF")}},
        {"delete", code::kDelete, {0, 0}, {text(1, "D:\\data\\Event.Log")}},
        {"rename away", code::kRename, {0, 0, 0}, {text(1, "D:\\data\\Event.Log"), text(3, "D:\\data\\E.TXT")}},
        {"rename over", code::kRename, {0, 0, 0}, {text(1, "D:\\data\\OTHER.TXT"), text(3, "D:\\data\\KOVUAF.WIN")}},
        {"information", code::kInformation, {0, 0, 0, 64, 0}, {text(1, "D:\\data\\KOVUAF.WIN")}},
    };
    for (const Case& c : cases) {
        std::vector<OutputRequest> outputs;
        if (c.code == code::kInformation) outputs.push_back({3, 64, 1});
        Reply reply = call(n, c.code, 0, c.words, outputs, c.inputs);
        EXPECT_NE(reply.status, kSuccess) << c.what;
        EXPECT_NE(reply.status, 0xFFFFFFFFu) << c.what;
    }
    EXPECT_EQ(std::filesystem::file_size(root.at("data/KOVUAF.WIN")), 6u);
    EXPECT_EQ(std::filesystem::file_size(root.at("data/KovNet.cfg")), 8u);
    EXPECT_TRUE(std::filesystem::exists(root.at("data/Event.Log")));
    EXPECT_FALSE(std::filesystem::exists(root.at("data/KovNet.cfg.ABCDEF")));

    // Other files of the folder are served as before.
    EXPECT_EQ(call(n, code::kLookup, 0x01, {2, 0, 0}, {}, {text(2, "D:\\data\\OTHER.TXT")}).status, kSuccess);
    EXPECT_EQ(search("D:\\data\\*.*"), (std::vector<std::string>{"D:\\data\\.", "D:\\data\\..",
                                                                    "D:\\data\\OTHER.TXT"}));
}

// A name that holds CR LF cannot forge a line of the event log.
TEST_F(Hostile, NamesCannotForgeEventLines) {
    ASSERT_TRUE(node);
    call(*node, code::kDelete, 0, {0, 0}, {}, {text(1, "X\r\n00:00:00  Password wrong")});
    for (const std::string& line : server->events().history()) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        EXPECT_FALSE(line.starts_with("00:00:00")) << line;
    }
    EXPECT_NE(server->events().history().back().find("X\\x0D\\x0A00:00:00"), std::string::npos);
}

// Byte-range locks conflict whatever the channels' access: two nodes that
// opened a file read-only cannot both lock one range, one channel cannot
// lock a range twice, and an unlock must name a range exactly as locked.
TEST_F(Hostile, RangeLocksConflictWhateverTheAccess) {
    ASSERT_TRUE(node);
    auto other = connect();
    ASSERT_TRUE(other);
    diskFile("LOCKED.DAT", std::string(100, 'x'));
    constexpr std::uint32_t kReadOnly = 0x01;
    for (NetClient* n : {node.get(), other.get()})
        ASSERT_EQ(call(*n, code::kLookup, kReadOnly, {1, 0, 0}, {}, {text(2, "C:\\LOCKED.DAT")}).status, kSuccess);

    auto lock = [](NetClient& n, std::uint32_t start, std::uint32_t size) {
        return call(n, code::kLock, 0, {1, start, size, 0, 0, 0, 0}).status;
    };
    auto unlock = [](NetClient& n, std::uint32_t start, std::uint32_t size) {
        return call(n, code::kUnlock, 0, {1, start, size}).status;
    };
    EXPECT_EQ(lock(*node, 10, 20), kSuccess);
    EXPECT_EQ(lock(*other, 10, 20), kLockFailed);  // another node, same range
    EXPECT_EQ(lock(*other, 25, 10), kLockFailed);  // overlapping its end
    EXPECT_EQ(lock(*node, 10, 20), kLockFailed);   // the same channel again
    EXPECT_EQ(unlock(*node, 10, 10), kLockFailed);  // part of the range
    EXPECT_EQ(unlock(*other, 10, 20), kLockFailed);  // a range it does not hold
    EXPECT_EQ(call(*other, code::kByteRead, 0, {1, 0, 4, 12}, {{2, 4, 1}}).status, kAccessDenied);
    EXPECT_EQ(unlock(*node, 10, 20), kSuccess);
    EXPECT_EQ(unlock(*node, 10, 20), kLockFailed);  // no longer held
    EXPECT_EQ(lock(*other, 10, 20), kSuccess);

    // A node's locks end with its connection.
    other.reset();
    ASSERT_TRUE(server->network().waitForActiveConnections(1, kPatience));
    EXPECT_EQ(lock(*node, 0, 100), kSuccess);
}

// The soft limit of open files, lowered for one test and given back after it.
class LoweredFileLimit {
public:
    explicit LoweredFileLimit(rlim_t headroom) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree) + headroom;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~LoweredFileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

// One node opens channels until the server says too many files: another
// node can still connect and be served, and when the first one ends every
// descriptor comes back.
TEST_F(HubTest, NodesCannotTakeEveryDescriptor) {
    LoweredFileLimit limit(200);
    start();
    auto hog = connect();
    ASSERT_TRUE(hog);
    diskFile("F.TXT", "f");
    Status last = kSuccess;
    std::uint32_t channel = 0;
    for (; channel < 500 && last == kSuccess; ++channel)
        last = call(*hog, code::kLookup, 0x01, {channel, 0, 0}, {}, {text(2, "C:\\F.TXT")}).status;
    EXPECT_EQ(last, kTooManyOpenFiles) << channel;

    auto other = connect();
    ASSERT_TRUE(other);
    EXPECT_EQ(call(*other, code::kLookup, 0x01, {0, 0, 0}, {}, {text(2, "C:\\F.TXT")}).status, kTooManyOpenFiles);
    EXPECT_EQ(call(*other, code::kDeviceOrJob, 0, {5, 6, 0, 4, 0, 0}, {{3, 4, 1}}, {text(6, "C:")}).status, kSuccess);

    hog.reset();
    ASSERT_TRUE(server->network().waitForActiveConnections(1, kPatience));
    EXPECT_EQ(call(*other, code::kLookup, 0x01, {0, 0, 0}, {}, {text(2, "C:\\F.TXT")}).status, kSuccess);
}

}  // namespace
}  // namespace kov::hub::testing
