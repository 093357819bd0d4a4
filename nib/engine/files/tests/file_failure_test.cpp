// Writing a buffer while the file system fails at each step: a full disk,
// EIO on a write, a sync or a close, a second name refused, a rename
// refused, and signals interrupting every call. The original keeps its
// bytes, the earlier backup stays, the failure is shown, and nothing is
// left behind but what the next try needs.
#include <dirent.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "nib/engine/display/message_codes.h"
#include "nib/engine/files/file_system.h"
#include "nib/engine/files/tests/file_fixture.h"

namespace nib::testing {
namespace {

enum class Call { Write, Sync, Close, Link, Rename };

// Fails the chosen call once with `error`, after `skip` such calls went
// through.
struct Fault {
    Call call;
    int error;
    int skip = 0;
    bool spent = false;
};

class FaultyFileSystem : public PosixFileSystem {
public:
    std::vector<Fault> faults;
    bool interruptEveryCall = false;

    int open(const std::string& path, int flags, mode_t mode, int& fd) override {
        if (interrupted()) return EINTR;
        return PosixFileSystem::open(path, flags, mode, fd);
    }
    int close(int fd) override {
        // A failing close has closed the descriptor all the same.
        if (const int error = injected(Call::Close)) return PosixFileSystem::close(fd), error;
        return PosixFileSystem::close(fd);
    }
    int readAt(int fd, void* into, std::size_t size, std::uint64_t position, std::size_t& got) override {
        if (interrupted()) return EINTR;
        // Half of what was asked, as a read may give.
        return PosixFileSystem::readAt(fd, into, size > 1 ? size / 2 : size, position, got);
    }
    int write(int fd, const void* from, std::size_t size, std::size_t& written) override {
        if (const int error = injected(Call::Write)) return error;
        return PosixFileSystem::write(fd, from, size > 1 ? size / 2 : size, written);
    }
    int sync(int fd) override {
        if (const int error = injected(Call::Sync)) return error;
        return PosixFileSystem::sync(fd);
    }
    int link(const std::string& from, const std::string& to) override {
        if (const int error = injected(Call::Link)) return error;
        return PosixFileSystem::link(from, to);
    }
    int rename(const std::string& from, const std::string& to, bool replace) override {
        if (const int error = injected(Call::Rename)) return error;
        return PosixFileSystem::rename(from, to, replace);
    }
    int remove(const std::string& path) override {
        if (interrupted()) return EINTR;
        return PosixFileSystem::remove(path);
    }

private:
    bool interrupted() {
        if (!interruptEveryCall) return false;
        interruptNext_ = !interruptNext_;
        return interruptNext_;
    }
    int injected(Call call) {
        if (interrupted()) return EINTR;
        for (Fault& fault : faults) {
            if (fault.call != call || fault.spent) continue;
            if (fault.skip > 0) {
                --fault.skip;
                return 0;
            }
            fault.spent = true;
            return fault.error;
        }
        return 0;
    }
    bool interruptNext_ = false;
};

class FileFailureTest : public FileTest {
protected:
    void TearDown() override {
        setFileSystem(nullptr);
        FileTest::TearDown();
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        if (DIR* folder = ::opendir(folder_.c_str())) {
            while (const dirent* entry = ::readdir(folder)) {
                if (entry->d_name[0] != '.') found.insert(entry->d_name);
            }
            ::closedir(folder);
        }
        return found;
    }
};

TEST_F(FileFailureTest, NoFailureCostsTheOriginalOrItsBackup) {
    const std::string original = "original line\n";
    const std::string edited = "Xoriginal line\n";
    const std::string previous = "previous backup\n";
    const struct {
        const char* what;
        std::vector<Fault> faults;
        bool interrupt;
        bool written;            // the new text took the file's name
        bool shown;              // a message told of a failure
        const char* backup;      // what ORIG.BAK holds afterwards
        std::set<std::string> left;
    } cases[] = {
        {"disk full", {{Call::Write, ENOSPC}}, false, false, true, "previous", {"ORIG.TXT", "ORIG.BAK", "ORIG.002"}},
        {"EIO on a write", {{Call::Write, EIO}}, false, false, true, "previous", {"ORIG.TXT", "ORIG.BAK", "ORIG.002"}},
        {"EIO on the sync", {{Call::Sync, EIO}}, false, false, true, "previous", {"ORIG.TXT", "ORIG.BAK", "ORIG.002"}},
        // The input is closed first; then the output's close fails.
        {"EIO on the close", {{Call::Close, EIO, 1}}, false, false, true, "previous", {"ORIG.TXT", "ORIG.BAK", "ORIG.002"}},
        // The temporary file stays under its number, as the next edit reports.
        {"the new file cannot take the name", {{Call::Rename, EIO}}, false, false, true, "previous",
         {"ORIG.TXT", "ORIG.BAK", "ORIG.001", "ORIG.002"}},
        {"the original cannot become the backup", {{Call::Rename, EACCES, 1}}, false, true, true, "previous",
         {"ORIG.TXT", "ORIG.BAK", "ORIG.BAK.new"}},
        {"no second names on this file system", {{Call::Link, EPERM}}, false, true, false, "original",
         {"ORIG.TXT", "ORIG.BAK"}},
        {"no second names and the new file cannot take the name", {{Call::Link, EPERM}, {Call::Rename, EIO, 1}},
         false, false, true, nullptr, {"ORIG.TXT", "ORIG.001", "ORIG.002"}},
        {"every call interrupted once", {}, true, true, false, "original", {"ORIG.TXT", "ORIG.BAK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetTextModel();
        resetTemporaryCounter();
        for (const std::string& name : names()) std::remove(path(name).c_str());
        hooks_.messages.clear();
        writeFile("ORIG.TXT", original);
        writeFile("ORIG.BAK", previous);
        TextBuffer& buffer = mainBuffer();
        ASSERT_EQ(openForEditing(buffer, path("ORIG.TXT"), true, false), kov::kSuccess);
        type("X");

        FaultyFileSystem faulty;
        faulty.faults = c.faults;
        faulty.interruptEveryCall = c.interrupt;
        setFileSystem(&faulty);
        const kov::Status status = writeBuffer(buffer);
        setFileSystem(nullptr);

        EXPECT_EQ(status == kov::kSuccess, c.written);
        EXPECT_EQ(readFile("ORIG.TXT"), c.written ? edited : original);
        if (c.backup != nullptr) {
            EXPECT_EQ(readFile("ORIG.BAK"), std::string(c.backup) == "previous" ? previous : original);
        }
        EXPECT_EQ(!hooks_.messages.empty(), c.shown);
        EXPECT_EQ(names(), c.left);
    }
}

}  // namespace
}  // namespace nib::testing
