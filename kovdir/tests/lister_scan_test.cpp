// kovdir run in-process on real temporary trees: selection by date, size,
// attributes and exclusions, order, subtrees, layouts and option errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <string>
#include <vector>

#include "common/drive_table.h"
#include "kovdir/lister/program.h"
#include "kovdir/lister/scan.h"
#include "kovdir/tests/lister_recording_console.h"
#include "kovdir/tests/lister_test_tree.h"

namespace kov::lister {
namespace {

using Lines = std::vector<std::string>;

class FixedClock : public cli::Clock {
public:
    // A fixed "now" keeps TODAY, YESTERDAY and /NEW on the same dates in every run. The time is 12
    // * 3600000 milliseconds since midnight.
    cli::DateTime now() override { return {10, 3, 2024, 12 * 3600000}; }  // 10-Mar-2024 12:00
};

class ListerScan : public ::testing::Test {
protected:
    // In UTC the listed dates and times match the offsets given below. Those offsets are in
    // seconds: kDay for a day, 3600 for an hour.
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        tree.file("OLD.TXT", 1000, kMarch10 - 9 * kDay);          // 1-Mar
        tree.file("YEST.OBJ", 10, kMarch10 - kDay + 8 * 3600);    // 9-Mar 08:00
        tree.file("TODAY.TXT", 100, kMarch10 + 9 * 3600);        // 10-Mar 09:00
        tree.file("EMPTY.DAT", 0, kMarch10 + 10 * 3600);
        tree.file(".secret", 7, kMarch10);
        tree.file("SUB/INNER.OBJ", 3, kMarch10);
        tree.file("SUB/INNER.TXT", 4, kMarch10);
        tree.file("SUB/DEEP/LAST.TXT", 5, kMarch10);
        tree.file(".git/CONFIG", 6, kMarch10);
        // Folder times are set after the files inside them are created, whose creation would
        // otherwise change the folders' times. SUB at 9-Mar is what the date cases expect.
        tree.folder("SUB/DEEP", kMarch10);
        tree.folder("SUB", kMarch10 - kDay);
        tree.folder(".git", kMarch10);
    }

    // The output of kovdir with the tree's folder as the file specification
    // (or `fileSpecification` below it) and the given qualifiers.
    Lines run(const std::string& qualifiers, const std::string& fileSpecification = "") {
        RecordingConsole console;
        FixedClock clock;
        cli::Console input;
        DriveTable drives;
        ProgramServices services{console, input, clock, drives};
        // The specification is quoted on the command line, so names with blanks stay one argument.
        std::string spec = tree.driveForm() + (fileSpecification.empty() ? "" : "\\" + fileSpecification);
        // The status is kept in the fixture for the tests to check after run returns.
        status = runKovdir("dir \"" + spec + "\" " + qualifiers, services);
        Lines lines = console.lines();
        // The free-space figure changes from run to run.
        for (std::string& line : lines)
            if (line.starts_with("Drive ")) line = line.substr(0, line.find(' ', 6) + 1) + "...";
        return lines;
    }
    // The names listed by a bare listing.
    Lines names(const std::string& qualifiers, const std::string& fileSpecification = "") {
        // /NOFREE drops the drive line, so only the bare names remain.
        Lines lines = run("/B /NOFREE " + qualifiers, fileSpecification);
        return lines;
    }

    TestTree tree;
    Status status = 0;
};

struct SelectionCase {
    const char* qualifiers;
    Lines names;
};

TEST_F(ListerScan, SelectionRules) {
    const SelectionCase cases[] = {
        {"", {"EMPTY.DAT", "OLD.TXT", "SUB", "TODAY.TXT", "YEST.OBJ"}},
        {"/SINCE=YESTERDAY", {"EMPTY.DAT", "SUB", "TODAY.TXT", "YEST.OBJ"}},
        {"/BEFORE=TODAY", {"OLD.TXT", "SUB", "YEST.OBJ"}},
        {"/SINCE=9-MAR-2024:09", {"EMPTY.DAT", "TODAY.TXT"}},
        {"/DATE=TODAY", {"EMPTY.DAT", "TODAY.TXT"}},
        {"/NEW", {"EMPTY.DAT", "TODAY.TXT"}},
        {"/DATE=1-MAR", {"OLD.TXT"}},
        {"/EXCLUDE=*.OBJ", {"EMPTY.DAT", "OLD.TXT", "SUB", "TODAY.TXT"}},
        {"/EXCLUDE=(*.OBJ,\"OLD.*\")", {"EMPTY.DAT", "SUB", "TODAY.TXT"}},
        {"/DIRECTORY", {"SUB"}},
        {"/NODIRECTORY", {"EMPTY.DAT", "OLD.TXT", "TODAY.TXT", "YEST.OBJ"}},
        {"/MINSIZE=1", {"OLD.TXT", "SUB", "TODAY.TXT", "YEST.OBJ"}},
        {"/HIDDEN", {".git", ".secret", "EMPTY.DAT", "OLD.TXT", "SUB", "TODAY.TXT", "YEST.OBJ"}},
        {"/ARCHIVE", {"EMPTY.DAT", "OLD.TXT", "TODAY.TXT", "YEST.OBJ"}},
        {"/NOARCHIVE", {"SUB"}},
        {"/SORT=(SIZE_USED=D,NAME) /NODIRECTORY", {"OLD.TXT", "TODAY.TXT", "YEST.OBJ", "EMPTY.DAT"}},
        {"/ORDER=TYPE /SORT=N", {"SUB", "EMPTY.DAT", "YEST.OBJ", "OLD.TXT", "TODAY.TXT"}},  // no type first
        {"/SORT=DATE /REVERSE /NODIR", {"EMPTY.DAT", "TODAY.TXT", "YEST.OBJ", "OLD.TXT"}},
        {"/LOWCASE /NODIR", {"empty.dat", "old.txt", "today.txt", "yest.obj"}},
    };
    // An empty qualifier string still gets "/B /NOFREE" from names().
    for (const SelectionCase& c : cases) EXPECT_EQ(names(c.qualifiers), c.names) << c.qualifiers;
}

TEST_F(ListerScan, SubtreeListsEachDirectoryOnceBeforeItsSubdirectories) {
    // "..." asks for the whole subtree below the tree's folder.
    Lines lines = run("/NOCREATION_DATE /FREE", "...\\*.TXT");
    const std::string root = tree.driveForm();
    EXPECT_EQ(lines, (Lines{"Drive C: ..."}));  // FREE alone
    lines = run("/NOCREATION_DATE", "...\\*.TXT");
    // Each directory is listed before its subdirectories, and the grand total follows the last
    // group. Without dates, two 28-place entries fit the default width.
    EXPECT_EQ(lines, (Lines{
        "Directory of " + root,
        "",
        "OLD.TXT             1,000   TODAY.TXT             100",  // two entries fit a line
        "",
        root + " 2 files and 1,100 bytes.",
        "",
        "Directory of " + root + "\\SUB",
        "",
        "INNER.TXT               4",
        "",
        root + "\\SUB 1 files and 4 bytes.",
        "",
        "Directory of " + root + "\\SUB\\DEEP",
        "",
        "LAST.TXT                5",
        "",
        root + "\\SUB\\DEEP 1 files and 5 bytes.",
        "Grand Total: 3 directories with 4 files and 1,109 bytes.",
        "Drive C: ...",
    }));
    // Listing several directories with grand total and free space still ends with status 0.
    EXPECT_EQ(status, 0u);
    // Excluded everywhere below; hidden folders are entered, their own
    // entries listed when not hidden themselves.
    EXPECT_EQ(run("/NOFREE /EXCLUDE=*.OBJ /FORMAT=(NODEVICE,NODIRECTORY)", "...\\*.*"),
              (Lines{"EMPTY.DAT[0]", "OLD.TXT[1,000]", "TODAY.TXT[100]", "CONFIG[6]", "INNER.TXT[4]", "LAST.TXT[5]"}));
    EXPECT_EQ(names("/HIDDEN", "...\\CONFIG"), (Lines{"CONFIG"}));
    EXPECT_EQ(names("", "...\\CONFIG"), (Lines{"CONFIG"}));
}

// The bare names a subtree listing of another tree gives.
Lines subtreeNames(const TestTree& other, const std::string& pattern, const std::string& qualifiers = "") {
    // Same setup as run(), but for a tree that is not the fixture's; the status is not checked.
    RecordingConsole console;
    FixedClock clock;
    cli::Console input;
    DriveTable drives;
    ProgramServices services{console, input, clock, drives};
    runKovdir("dir \"" + other.driveForm() + "\\...\\" + pattern + "\" /B /NOFREE " + qualifiers, services);
    return console.lines();
}

TEST(ListerSubtree, HiddenFoldersAreSearchedAndTheHiddenRulePicksTheEntries) {
    TestTree t;
    t.file("T.TXT", 1, kMarch10);
    t.file(".git/X.TXT", 2, kMarch10);
    t.file(".git/.KEEP.TXT", 3, kMarch10);
    // .KEEP.TXT, hidden inside the hidden .git, is listed only with /HIDDEN. Root entries come
    // before those of .git.
    EXPECT_EQ(subtreeNames(t, "*.TXT"), (Lines{"T.TXT", "X.TXT"}));
    EXPECT_EQ(subtreeNames(t, "*.TXT", "/HIDDEN"), (Lines{"T.TXT", ".KEEP.TXT", "X.TXT"}));
    // .git is the only hidden directory; it is entered but not listed, so nothing matches and the
    // "File does not exist" message is printed.
    EXPECT_EQ(subtreeNames(t, "*", "/DIRECTORY /HIDDEN"), (Lines{"File does not exist"}));  // entered, not listed
}

TEST(ListerSubtree, DirectoryNotEnteredAtTheDeepestLevelIsAnEntry) {
    // A is found at depth 0, J at depth 9: J is matched and listed, not entered.
    TestTree t;
    t.file("A/B/C/D/E/F/G/H/I/J/K.TXT", 1, kMarch10);
    // K.TXT is inside J, so it is never reached: only J is listed.
    EXPECT_EQ(subtreeNames(t, "J*"), (Lines{"J"}));
    EXPECT_EQ(subtreeNames(t, "J*", "/NODIRECTORY"), (Lines{"File does not exist"}));
    EXPECT_EQ(subtreeNames(t, "K.TXT"), (Lines{"File does not exist"}));
    EXPECT_EQ(subtreeNames(t, "I*"), (Lines{"File does not exist"}));  // entered, so not listed
}

TEST(ListerSubtree, SubdirectoryThatCannotBeSearchedIsPassedOverQuietly) {
    TestTree t;
    t.file("SUB/B.TXT", 1, kMarch10);
    t.file("TOP.TXT", 2, kMarch10);
    t.file("UNDER/C.TXT", 3, kMarch10);
    ListingSettings settings;
    settings.fileSpecifications = {t.driveForm() + "\\...\\*.TXT"};
    DriveTable drives;
    StatusChain chain;
    // The Scanner is driven directly, so the tree can change between calls to next().
    Scanner scanner(settings, drives, t.driveForm(), chain);
    Entry entry;
    ASSERT_TRUE(scanner.next(entry));
    EXPECT_EQ(entry.fileName(), "TOP.TXT");
    // SUB, met before TOP.TXT and waiting to be entered, stops being a
    // folder: searching it fails (whatever the user id, unlike a mode of 0).
    std::filesystem::remove_all(t.path("SUB"));
    // A plain file named SUB replaces the folder.
    t.file("SUB", 0, kMarch10);
    ASSERT_TRUE(scanner.next(entry));
    EXPECT_EQ(entry.fileName(), "C.TXT");
    EXPECT_FALSE(scanner.next(entry));
    // Passing over SUB neither counts as a reported error nor adds to the status chain.
    EXPECT_FALSE(scanner.reportedErrors());
    EXPECT_TRUE(chain.empty());
}

TEST_F(ListerScan, GrandTotalFreeSpaceAndSingleFile) {
    const std::string root = tree.driveForm();
    // 1,000 + 100 + 4 + 5 = 1,109 bytes over four .TXT files.
    EXPECT_EQ(run("/GRAND", "...\\*.TXT"), (Lines{"Grand Total: 4 files and 1,109 bytes.", "Drive C: ..."}));
    // The root's 1,000 and 100 bytes round up to 2 + 1 = 3 blocks.
    EXPECT_EQ(run("/BLOCKS /TOTAL", "...\\*.TXT").front(), root + " 2 files and 3 blocks.");
    // A single file gets its heading and entry but no trailer, while the free-space line remains.
    EXPECT_EQ(run("", "TODAY.TXT"), (Lines{"Directory of " + root, "", "TODAY.TXT             100   10-Mar-2024  9:00", "Drive C: ..."}));
    EXPECT_EQ(run("/B", "*.TXT"), (Lines{"OLD.TXT", "TODAY.TXT", "Drive C: ..."}));
}

TEST_F(ListerScan, HostNamesWithSeparatorsOrControlCharactersKeepOneLineEach) {
    TestTree odd;
    odd.file("x\\y.obj", 1, kMarch10);
    odd.file("new\nline", 2, kMarch10);
    odd.file("a b.txt", 3, kMarch10);
    RecordingConsole console;
    FixedClock clock;
    cli::Console input;
    DriveTable drives;
    ProgramServices services{console, input, clock, drives};
    // *.TXT also excludes "a b.txt", so the exclusion pattern ignores case here.
    EXPECT_EQ(runKovdir("dir \"" + odd.driveForm() + "\" /B /NOFREE /EXCLUDE=*.TXT", services), 0u);
    // The backslash in a host name is kept as it is, while the newline shows as "?" so each name
    // stays on one line.
    EXPECT_EQ(console.lines(), (Lines{"new?line", "x\\y.obj"}));
}

struct OptionErrorCase {
    const char* qualifiers;
    Status status;
    Lines output;
};

TEST_F(ListerScan, OptionErrorsPrintTheirMessageAndEnd) {
    const OptionErrorCase cases[] = {
        {"/WIDTH=39", 0x300A000D, {"Value for /WIDTH qualifier must be greater than 40."}},
        {"/SIZE=ALLOCATED=101", 0x300A000C, {"Field width too wide.  Maximum width is 100"}},
        {"/NAME=1000", 0x300A000C, {"Field width too wide.  Maximum width is 100"}},
        {"/SIZE=COLOUR", 0x301E0002, {"Integer conversion error"}},
        {"/FORMAT=VERSION", 0x300A0006, {"Invalid file name field: VERSION"}},
        {"/SORT=NAME=X", 0x300A0008, {"Invalid sort direction: X.  Must be A or D."}},
        {"/ORDER=BOGUS", 0x300A0009, {"Invalid sort key: BOGUS"}},
        {"/BRIEF=2", 0x401E0023, {"BRIEF qualifier does not accept a value"}},
        {"/OUTPUT=C:\\no\\such\\folder\\X.LST", 0x300A000B, {"Error opening output file C:\\no\\such\\folder\\X.LST", "-Invalid directory specification"}},
    };
    for (const OptionErrorCase& c : cases) {
        // Each error prints only its message lines, and the status it ends with is checked next.
        EXPECT_EQ(run(c.qualifiers), c.output) << c.qualifiers;
        EXPECT_EQ(status, c.status) << c.qualifiers;
    }
    // A warning is printed and the listing goes on.
    Lines lines = run("/B /SORT=DIRECTORY");
    // The warning comes first, and the bare listing still follows with status 0.
    EXPECT_EQ(lines.front(), "/SORT=DIR not valid with /HEADER or /TRAILER (may be default).  Qualifier ignored.");
    EXPECT_EQ(status, 0u);
}

TEST_F(ListerScan, LayoutQualifiers) {
    // BRIEF: names only, several per line, no trailer and so no free-space line.
    EXPECT_EQ(run("/BRIEF /NODIRECTORY"), (Lines{"Directory of " + tree.driveForm(), "",
                                                "EMPTY.DAT      OLD.TXT        TODAY.TXT      YEST.OBJ"}));
    // /WIDTH=200 and /COLUMNS=2 put two numbered entries on a line, each with both size columns.
    Lines lines = run("/NUMBER=3 /SIZE=(USED=6,ALLOCATED=8) /NOHEADER /WIDTH=200 /COLUMNS=2 /NODIRECTORY");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("  1   EMPTY.DAT           0/       0    10-Mar-2024 10:00      2   OLD.TXT         1,000/"))
        << lines[0];
    // Five entries in three columns make two rows, filled down: EMPTY, OLD, then SUB, TODAY, then
    // YEST.
    EXPECT_EQ(run("/DOWN /BRIEF /COLUMNS=3", "*.*"),
              (Lines{"Directory of " + tree.driveForm(), "", "EMPTY.DAT      SUB            YEST.OBJ",
                     "OLD.TXT        TODAY.TXT"}));
}

}  // namespace
}  // namespace kov::lister
