// Reading records: line ends of both kinds and as detected, lines spread
// over refills, fixed-size records, cut lines; and merging file names.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "nib/engine/display/message_codes.h"
#include "nib/engine/files/file_names.h"
#include "nib/engine/files/record_file.h"
#include "nib/engine/files/tests/file_fixture.h"

namespace nib::testing {
namespace {

// Tests of RecordFile that read and write real files in the fixture's folder.
class RecordFileTest : public FileTest {
protected:
    // Every record of `bytes` read with the settings, through a transfer
    // buffer of `bufferSize` bytes.
    std::vector<std::string> records(std::string_view bytes, const FileSettings& settings, std::size_t bufferSize,
                                     bool* lfOnly = nullptr) {
        writeFile("in.txt", bytes);
        // A small transfer buffer makes one record span several refills; with size 1, "one\r\n"
        // arrives one byte per fill.
        RecordFile file(bufferSize);
        file.applySettings(settings);
        EXPECT_EQ(file.openInput("in.txt", path("in.txt")), kov::kSuccess);
        std::vector<std::string> result;
        std::string text;
        bool truncated = false;
        // The status is declared outside the loop so the one that ended the reading can be
        // checked.
        kov::Status status;
        while ((status = file.read(text, settings.recordLimit, truncated)) == kov::kSuccess) result.push_back(text);
        // Only end of file may end the reading; any other failure also stops the loop and fails
        // here.
        EXPECT_EQ(status, msg::kEndOfFileHit);
        // lfOnlyInput is taken after the whole file was read, so it reports the mode that
        // detection settled on.
        if (lfOnly != nullptr) *lfOnly = file.lfOnlyInput();
        return result;
    }
};

TEST_F(RecordFileTest, StreamRecordsInEveryModeAndBufferSize) {
    using V = std::vector<std::string>;
    struct Case {
        const char* bytes;
        LineEnds mode;
        V expected;
    };
    const Case cases[] = {
        {"a\nb", LineEnds::LfOnly, V{"a", "b"}},          // last line without terminator
        {"A\rB\r\n", LineEnds::CrLf, V{"A\rB"}},          // a lone CR is text
        {"A\r\n", LineEnds::LfOnly, V{"A\r"}},            // CR kept before LF
        {"a\nb\r\n", LineEnds::CrLf, V{"a\nb"}},          // a lone LF is text
        {"", LineEnds::Detect, V{}},                      // empty file
        {"\r\n\r\n", LineEnds::CrLf, V{"", ""}},          // empty lines
        {"one\r\ntwo\r\n", LineEnds::Detect, V{"one", "two"}},
        {"one\ntwo\n", LineEnds::Detect, V{"one", "two"}},
        {"A\rB\r\nC", LineEnds::Detect, V{"A\rB", "C"}},  // first line end is CR LF
    };
    // Sizes 1 and 3 split a CR LF pair across refills (for example "A\r" in one fill and "\n" in
    // the next), and the full transfer size checks the same cases without those splits.
    for (std::size_t size : {std::size_t{1}, std::size_t{3}, kTransferSize}) {
        for (const Case& c : cases) {
            FileSettings settings;
            settings.input = c.mode;
            EXPECT_EQ(records(c.bytes, settings, size), c.expected) << "bytes " << ::testing::PrintToString(c.bytes)
                                                                     << " buffer " << size;
        }
    }
}

TEST_F(RecordFileTest, DetectionSettlesTheModeByTheFirstLineEnd) {
    bool lfOnly = false;
    // With default settings the first line end here is a bare LF, so the later CR LF does not
    // change the reported mode.
    records("x\ny\r\n", {}, 2, &lfOnly);
    EXPECT_TRUE(lfOnly);
    records("x\r\ny\n", {}, 2, &lfOnly);
    EXPECT_FALSE(lfOnly);
    // A file with no line end at all is not reported as LF-only input.
    records("no line end", {}, 2, &lfOnly);
    EXPECT_FALSE(lfOnly);
}

TEST_F(RecordFileTest, FixedSizeRecordsIgnoreLineEnds) {
    FileSettings settings;
    settings.fixedSize = 3;
    // Records are cut every 3 bytes, so the LF in "ab\n" is data and the last record "fg" is
    // shorter than the size.
    EXPECT_EQ(records("ab\ncdefg", settings, 2), (std::vector<std::string>{"ab\n", "cde", "fg"}));
}

TEST_F(RecordFileTest, ALongLineIsCutToTheLimitAndTheNextLineIsWhole) {
    // The line is longer than kMaxRecordLength, because the test expects it to be cut to that
    // length.
    writeFile("in.txt", std::string(40000, 'x') + "\nnext\n");
    RecordFile file;
    file.applySettings({});
    ASSERT_EQ(file.openInput("in.txt", path("in.txt")), kov::kSuccess);
    std::string text;
    bool truncated = false;
    ASSERT_EQ(file.read(text, kMaxRecordLength, truncated), kov::kSuccess);
    EXPECT_EQ(text.size(), kMaxRecordLength);
    EXPECT_TRUE(truncated);
    // The rest of the long line is skipped up to its line end instead of being returned as a
    // further record.
    ASSERT_EQ(file.read(text, kMaxRecordLength, truncated), kov::kSuccess);
    EXPECT_EQ(text, "next");
    EXPECT_FALSE(truncated);
}

// The status of opening `name` in the test's folder as a user without
// privileges: root reads every file, so as root a child enters the folder,
// drops to the user "nobody" and opens the file there.
kov::Status openAsUnprivilegedUser(const std::string& folder, const std::string& name) {
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe to the child";
        return kov::kSuccess;
    }
    // The identity change happens in a forked child, so the test process keeps its own user and
    // groups.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // As root the folder is opened for search by others (0711) so the dropped user can reach
        // files by name; supplementary groups are cleared and the group is set before the user,
        // because after setresuid the process may no longer change its group.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            // Without a "nobody" entry, 65534 is used for both user and group.
            const uid_t user = nobody != nullptr ? nobody->pw_uid : 65534;
            const gid_t group = nobody != nullptr ? nobody->pw_gid : 65534;
            // Exit code 2 marks a failed setup; the parent turns any nonzero exit into a test
            // failure.
            if (::chmod(folder.c_str(), 0711) != 0 || ::chdir(folder.c_str()) != 0 || ::setgroups(0, nullptr) != 0 ||
                ::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0)
                ::_exit(2);
        } else if (::chdir(folder.c_str()) != 0) {
            ::_exit(2);
        }
        RecordFile file;
        // The name is relative and is opened from the folder the child changed into.
        const kov::Status status = file.openInput(name, name);
        // The status goes through the pipe as raw bytes; the exit code is 0 only when all of them
        // were written.
        const bool sent = ::write(channel[1], &status, sizeof status) == sizeof status;
        ::_exit(sent ? 0 : 2);
    }
    ::close(channel[1]);
    kov::Status status = kov::kSuccess;
    // If fork failed nothing is read and status stays kSuccess, while the expectation below
    // records the failure.
    const bool received = child > 0 && ::read(channel[0], &status, sizeof status) == sizeof status;
    ::close(channel[0]);
    int exitStatus = -1;
    if (child > 0) ::waitpid(child, &exitStatus, 0);
    EXPECT_TRUE(received && WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0) << "the child could not open " << name;
    return status;
}

TEST_F(RecordFileTest, OpeningRefusesWhatCannotBeEdited) {
    RecordFile file;
    EXPECT_EQ(file.openInput("missing", path("missing")), msg::kFileDoesNotExist);
    EXPECT_EQ(file.openInput("folder", folder_), msg::kDirectoryFile);
    // A file its user may not read is refused, not reported missing; one
    // beside it that the user may read opens.
    writeFile("secret", "x");
    ::chmod(path("secret").c_str(), 0);
    // The readable file sits beside the unreadable one, so a refusal of "secret" cannot come from
    // the folder itself.
    writeFile("open", "x");
    ::chmod(path("open").c_str(), 0644);
    // With mode 0 the unprivileged user may not read "secret", so opening fails with a status
    // other than "does not exist".
    const kov::Status status = openAsUnprivilegedUser(folder_, "secret");
    EXPECT_NE(status, kov::kSuccess);
    EXPECT_NE(status, msg::kFileDoesNotExist);
    EXPECT_EQ(openAsUnprivilegedUser(folder_, "open"), kov::kSuccess);
}

// A 2-byte transfer buffer makes the writer flush in the middle of records and line ends.
TEST_F(RecordFileTest, WritingUsesTheChosenLineEnd) {
    for (const bool lfOnly : {false, true}) {
        RecordFile file(2);
        file.setOption(RecordFile::kLfOutputOption, lfOnly);
        int error = 0;
        ASSERT_EQ(file.createOutput("out", path("out"), false, error), kov::kSuccess);
        EXPECT_EQ(file.writeRecord("ab"), kov::kSuccess);
        EXPECT_EQ(file.writeRecord(""), kov::kSuccess);
        EXPECT_EQ(file.close(false), kov::kSuccess);
        // An empty record still gets its line end, so each mode writes two of them.
        EXPECT_EQ(readFile("out"), lfOnly ? "ab\n\n" : "ab\r\n\r\n");
    }
}

TEST(FileNames, MergeTakesEachPartFromTheNameOrTheDefault) {
    struct Case {
        const char* name;
        const char* defaultName;
        const char* merged;
    };
    // A name made of only an extension replaces the default's last extension; "a.tar.gz" loses
    // only ".gz", and ".bashrc" counts as having no extension, so ".BAK" is appended. A drive
    // alone keeps the default's path.
    const Case cases[] = {
        {".BAK", "C:\\TEXT\\LETTER.TXT", "C:\\TEXT\\LETTER.BAK"},
        {".JOU", "REPORT.DOC", "REPORT.JOU"},
        {".BAK", "/home/u/a.tar.gz", "/home/u/a.tar.BAK"},
        {".BAK", "/home/u/.bashrc", "/home/u/.bashrc.BAK"},
        {".001", "notes", "notes.001"},
        {"new.txt", "/tmp/x/old.doc", "/tmp/x/new.txt"},
        {"D:", "C:\\a\\b.c", "D:\\a\\b.c"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string merged;
        EXPECT_EQ(mergeFileSpec(c.name, c.defaultName, merged), kov::kSuccess);
        EXPECT_EQ(merged, c.merged) << c.name << " + " << c.defaultName;
    }
    std::string merged;
    // A 5000-character name does not fit the merged output and is refused with its own status.
    EXPECT_EQ(mergeFileSpec(std::string(5000, 'a'), "", merged), msg::kOutputBufferTooSmall);
}

TEST(FileNames, ReservedDevicesAreWholeNamesInAnyCase) {
    EXPECT_EQ(reservedDevice("nul"), DeviceName::Nul);
    EXPECT_EQ(reservedDevice("PRN"), DeviceName::Printer);
    EXPECT_EQ(reservedDevice("Con"), DeviceName::Console);
    EXPECT_EQ(reservedDevice("AUX"), DeviceName::Auxiliary);
    // A device name followed by an extension is not reserved.
    EXPECT_EQ(reservedDevice("NUL.TXT"), DeviceName::None);
}

}  // namespace
}  // namespace nib::testing
