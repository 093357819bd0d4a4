// Feeds arbitrary bytes, after a login, as request frames to a connection in
// memory: the real frame reader, decoder, dispatcher and reply writer over
// the real file operations, on a small tree in a temporary folder that is
// drive C: and the only drive. Every input starts from the same tree and the
// same current directory, and must leave behind whole replies, no open
// descriptor, no block of memory and nothing touched outside the drive.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/drive_table.h"
#include "common/share_table.h"
#include "kovhub/files/confined_file_system.h"
#include "kovhub/files/file_operations.h"
#include "kovhub/files/job_list.h"
#include "kovhub/log/checked_allocator.h"
#include "kovhub/log/configuration.h"
#include "kovhub/log/event_log.h"
#include "kovhub/net/connection.h"
#include "kovhub/net/hub_services.h"
#include "kovhub/tests/net_fakes.h"
#include "tools/kovnetclient/frames.h"

namespace {

namespace fs = std::filesystem;
using namespace kov;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_file_frames: %s\n", what);
    std::abort();
}

class AcceptEveryNode final : public net::LoginDecider {
public:
    Status decide(const net::LoginRequest&) override { return kSuccess; }
};

// Two jobs that never change, so that an input behaves the same every time.
class FixedJobs final : public hub::JobSource {
public:
    std::vector<hub::Job> snapshot() override { return {{100, "shell"}, {200, "editor"}}; }
};

std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::size_t entriesOf(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

// Every input lays the tree anew: in memory (/dev/shm) that costs little,
// on a busy disk it would cost more than the input itself.
fs::path makeTemporaryFolder() {
    const fs::path memory = "/dev/shm";
    const fs::path parent = ::access(memory.c_str(), W_OK) == 0 ? memory : fs::temp_directory_path();
    std::string pattern = (parent / "kovhub-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp failed");
    return fs::canonical(pattern);
}

// The temporary folder: "drive" is C:, "outside" lies beside it and must
// never change. Made once, removed when the process ends.
class World {
    static constexpr std::string_view kKeep = "keep";
    const fs::path root_ = makeTemporaryFolder();
    const fs::path drive_ = root_ / "drive";
    const fs::path outside_ = root_ / "outside";

public:
    World() {
        fs::create_directories(drive_);
        writeFile(outside_ / "KEEP.TXT", std::string(kKeep));
        if (!drives.map('C', drive_.string())) fail("cannot map drive C:");
        configuration.setEventClassMask(0xFFFFFFFF);  // every event line is formatted
        configuration.setStorageCapacity(hub::kMinStorageCapacity);
    }
    ~World() {
        std::error_code ignored;
        fs::current_path(root_.parent_path(), ignored);
        fs::remove_all(root_, ignored);
    }

    // The same tree and current directory for every input.
    void lay() {
        for (const auto& entry : fs::directory_iterator(drive_)) fs::remove_all(entry.path());
        writeFile(drive_ / "README.TXT", "read me\r\n");
        writeFile(drive_ / "DATA" / "A.TXT", "alpha");
        writeFile(drive_ / "DATA" / "B.DAT", std::string(1000, 'b'));
        writeFile(drive_ / "DATA" / ".HIDDEN", "h");
        writeFile(drive_ / "DATA" / "SUB" / "DEEP" / "C.TXT", "gamma");
        // Links that stay inside the drive, and links that lead out of it
        // (to a folder, to a file, dangling): no input may reach beside it.
        link("DATA/SUB", drive_ / "INSIDE");
        link((drive_ / "DATA" / "A.TXT").string(), drive_ / "DATA" / "ALIAS.TXT");
        link(outside_.string(), drive_ / "OUT");
        link("../../outside/KEEP.TXT", drive_ / "DATA" / "KEEP.LNK");
        link("../outside/NEW.TXT", drive_ / "DANGLE.TXT");
        if (::chdir(drive_.c_str()) != 0) fail("cannot enter the drive");
    }

    static void link(const std::string& target, const fs::path& at) {
        if (::symlink(target.c_str(), at.c_str()) != 0) fail("cannot make a link");
    }

    // Code 106 may have moved the current directory, but only inside the
    // drive; nothing may have reached the folder beside it.
    void checkContained() const {
        char current[4096];
        if (::getcwd(current, sizeof current) != nullptr) {
            const std::string here = current;
            if (here != drive_.string() && here.rfind(drive_.string() + "/", 0) != 0)
                fail("the current directory left the drive");
        }
        std::error_code error;
        if (!fs::is_directory(drive_, error) || entriesOf(root_) != 2 || entriesOf(outside_) != 1 ||
            fs::file_size(outside_ / "KEEP.TXT", error) != kKeep.size())
            fail("something outside the drive changed");
    }

    // What the allocator holds apart from the event history, whose lines
    // come and go with every input.
    std::size_t bytesBesideEventHistory() const {
        std::size_t bytes = hub::serverAllocator().bytesInUse();
        for (const std::string& line : events.history()) bytes -= line.size();
        return bytes;
    }

    DriveTable drives;
    hub::Configuration configuration;
    // File logging stays off: the log file is never opened.
    hub::EventLog events{configuration, (root_ / hub::kEventLogFileName).string()};
    net::EventLogSink eventSink{events};
    FixedJobs jobs;
    ShareTable shares;
    hub::RangeLockTable ranges;
    hub::ConfinedFileSystem disk{drives};
    hub::FileOperations operations{hub::FileServices{drives, eventSink, jobs, shares, ranges, disk}};
    AcceptEveryNode decider;
    const net::ServerServices services{decider, eventSink, operations, hub::serverAllocator(),
                                        net::systemResolver()};
};

// The login reply, then nothing but whole replies of the two kinds that
// have one, each readable by a node.
void checkReplies(const std::vector<std::uint8_t>& sent) {
    if (sent.size() < netclient::kReplyHeaderSize) fail("no login reply");
    std::optional<netclient::Reply> login = netclient::parseReply(std::span(sent).first(netclient::kReplyHeaderSize));
    if (!login || login->length != netclient::kReplyHeaderSize || login->status != net::kLoginAccepted)
        fail("bad login reply");
    for (std::size_t at = netclient::kReplyHeaderSize; at < sent.size();) {
        if (sent.size() - at < netclient::kReplyHeaderSize) fail("reply shorter than its header");
        const std::uint32_t length = net::loadWord(sent.data() + at);
        if (length < netclient::kReplyHeaderSize || length > sent.size() - at) fail("reply length beyond what was sent");
        std::optional<netclient::Reply> reply = netclient::parseReply(std::span(sent).subspan(at, length));
        if (!reply) fail("reply does not parse");
        if (reply->kind != net::kKindReply && reply->kind != net::kKindReplyWithCount) fail("reply to a kind without one");
        at += length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    net::FrameLimits limits;
    limits.maxRequestFrame = 1 << 16;
    limits.maxOutputBytes = 1 << 16;

    world.lay();
    const std::size_t descriptors = openDescriptors();
    const std::size_t bytes = world.bytesBesideEventHistory();

    std::vector<std::uint8_t> input = netclient::buildLoginFrame("NODE", {});
    input.insert(input.end(), data, data + size);
    net::testing::MemoryTransport transport(std::move(input));
    net::serveConnection(transport, 0x0100007F, world.services, limits);

    checkReplies(transport.sent);
    world.checkContained();
    if (openDescriptors() != descriptors) fail("a descriptor was left open");
    if (world.bytesBesideEventHistory() != bytes) fail("a block of memory was left in use");
    return 0;
}
