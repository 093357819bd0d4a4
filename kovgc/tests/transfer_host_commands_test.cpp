// Host command lines and their answers, through the engine to the packets
// it sends; CWD and CD over a drive table in a scratch folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "kovgc/tests/link_test_names.h"
#include "kovgc/tests/transfer_fakes.h"
#include "kovgc/tests/transfer_temp.h"
#include "kovgc/transfer/current_directory_posix.h"
#include "kovgc/transfer/host_commands.h"

namespace kov::test {
namespace {

// Records each call as "drive X" or "dir SPEC", in order. It accepts only drive 'D' and rejects
// only "\\X" with kBadPath, so the cases can check both the calls made and the status sent back.
class RecordingDirectory final : public transfer::CurrentDirectory {
public:
    Status changeDrive(char letter) override {
        calls.push_back(std::string("drive ") + letter);
        return letter == 'D' ? kSuccess : transfer::kDriveNotChanged;
    }
    Status changeDirectory(std::string_view specification) override {
        calls.push_back("dir " + std::string(specification));
        return specification == "\\X" ? transfer::kBadPath : kSuccess;
    }
    std::vector<std::string> calls;
};

struct CommandCase {
    const char* name;
    std::string line;
    std::string packetAfterHeader;  // the last packet from byte 9 on, or the whole "X"/"A" text
    // Defaults to empty, so a command that never touches the directory expects no calls.
    std::vector<std::string> directoryCalls = {};
};

// [0000012C] is 300 in hex, the size of the 300-byte files set up in Answer. A verb run straight
// into its argument, as in "SENDX" or "CD..", is Invalid argument. A refused drive Q stops CD
// before any folder change. "CWD d:\\sub" is upper-cased into "drive D" and "dir \\SUB".
const CommandCase kCommandCases[] = {
    {"send is upper-cased", "send c:\\data\\a.txt", "!A.TXT[0000012C]"},
    {"send names the host file", "SEND C:\\DATA\\A.TXT NEW.TXT", "!NEW.TXT[0000012C]"},
    {"send with strip path", "\x01SEND C:\\DATA\\A.TXT", "!A.TXT[0000012C]"},
    {"send of a missing file", "SEND C:\\NONE.TXT", "File not found"},
    {"send without argument", "SEND", "Invalid argument"},
    {"send run on", "SENDX", "Invalid argument"},
    {"get", "GET [DIR]F.LIS", " [DIR]F.LIS"},
    {"get without argument", "GET   ", "Invalid argument"},
    {"cd to a drive", "CD D:", "1", {"drive D"}},
    {"cd to a drive and folder", "CWD d:\\sub", "1", {"drive D", "dir \\SUB"}},
    {"cd to a missing drive", "CD Q:\\X", std::string("30010017/") + '\0', {"drive Q"}},
    {"cd to a missing folder", "CD \\X", std::string("3001000C/") + '\0', {"dir \\X"}},
    {"cd without argument", "CD", "Invalid argument"},
    {"cd run on", "CD..", "Invalid argument"},
    {"bye", "BYE", "1"},
    {"pcton", "PCTON", "1"},
    {"pctoff", "PCTOFF", "1"},
    {"dir", "DIR", "Invalid command"},
};

class HostCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(HostCommand, Answer) {
    const CommandCase& row = GetParam();
    EngineRig rig;
    // Both the full name and the bare "A.TXT" exist, because the strip-path line (prefixed "\x01")
    // looks up only the bare name.
    rig.services.files["C:\\DATA\\A.TXT"] = Bytes(300, 'a');
    rig.services.files["A.TXT"] = Bytes(300, 'a');
    RecordingDirectory directory;
    transfer::HostCommands commands(rig.engine, directory);
    commands.execute(row.line);
    // Each line, answered or refused, yields exactly one packet. Its first 9 bytes are a header
    // that the comparison skips.
    ASSERT_EQ(rig.port.sent.size(), 1u);
    EXPECT_EQ(rig.port.lastText().substr(9), row.packetAfterHeader);
    EXPECT_EQ(directory.calls, row.directoryCalls);
}

INSTANTIATE_TEST_SUITE_P(Lines, HostCommand, ::testing::ValuesIn(kCommandCases), RowName());

TEST(HostCommandSend, StripPathKeepsOnlyTheName) {
    EngineRig rig;
    rig.services.files["A.TXT"] = Bytes(1, 'a');
    RecordingDirectory directory;
    transfer::HostCommands(rig.engine, directory).execute("\x01SEND C:\\DATA\\A.TXT");
    // services.patterns holds what was searched for. With strip path, the folder part is dropped
    // before the search.
    EXPECT_EQ(rig.services.patterns, std::vector<std::string>{"A.TXT"});
}

// The process's current directory is changed for real: restored afterwards.
class PosixDirectory : public ::testing::Test {
protected:
    // PosixCurrentDirectory changes the process's real working directory, so it is saved here. If
    // getcwd fails, saved_ stays empty.
    PosixDirectory() {
        char current[PATH_MAX];
        if (::getcwd(current, sizeof current)) saved_ = current;
        std::filesystem::create_directories(folder / "d/sub");
        drives.map('D', folder / "d");
    }
    ~PosixDirectory() override { (void)::chdir(saved_.c_str()); }
    // Gives "" when getcwd fails, so the comparisons fail instead of reading an unset buffer.
    static std::string cwd() {
        char current[PATH_MAX];
        return ::getcwd(current, sizeof current) ? current : "";
    }
    TransferFolder folder;
    DriveTable drives;
    std::string saved_;
};

TEST_F(PosixDirectory, DrivesAndFolders) {
    transfer::PosixCurrentDirectory directory(drives);
    // 'q' is not mapped, while lower-case 'd' reaches the 'D' mapping.
    EXPECT_EQ(directory.changeDrive('q'), transfer::kDriveNotChanged);
    ASSERT_EQ(directory.changeDrive('d'), kSuccess);
    EXPECT_EQ(cwd(), folder / "d");
    EXPECT_EQ(directory.changeDrive('D'), kSuccess) << "being on the drive already";
    ASSERT_EQ(directory.changeDirectory("SUB"), kSuccess) << "names are matched without regard to case";
    EXPECT_EQ(cwd(), folder / "d/sub");
    ASSERT_EQ(directory.changeDirectory("\\"), kSuccess) << "the current drive's root";
    EXPECT_EQ(cwd(), folder / "d");
    EXPECT_EQ(directory.changeDirectory("\\MISSING"), transfer::kBadPath);
    // ".." is clamped at the drive's root: three levels up from folder/d stays at folder/d.
    EXPECT_EQ(directory.changeDirectory("..\\..\\.."), kSuccess) << "never above the drive";
    EXPECT_EQ(cwd(), folder / "d");
}

}  // namespace
}  // namespace kov::test
