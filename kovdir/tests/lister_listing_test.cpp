// The column listing, its totals, PAUSE, OUTPUT and the status chain.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/posix_io.h"
#include "kovdir/lister/column_listing.h"
#include "kovdir/lister/line_output.h"
#include "kovdir/lister/lister_status.h"
#include "kovdir/lister/status_chain.h"
#include "kovdir/tests/lister_recording_console.h"

namespace kov::lister {
namespace {

using Lines = std::vector<std::string>;

// Builds an entry whose full name is the directory, a backslash and the name, with used and
// allocated sizes equal. Its date is 5-Jan-1999 with (14 * 60 + 7) * 60000 = 50,820,000
// milliseconds since midnight, which the date column shows as "14:07".
Entry file(const std::string& directory, const std::string& name, std::int64_t size) {
    Entry e;
    e.setFullName(directory + "\\" + name);
    e.directoryPath = directory;
    e.usedSize = size;
    e.allocatedSize = size;
    e.date = EntryDate{5, 1, 1999, (14 * 60 + 7) * 60000};
    return e;
}

// Prints the groups as the listing does: each knows whether it is the last.
Lines list(const ListingSettings& settings, const std::vector<std::vector<Entry>>& groups) {
    // Records everything the listing writes. The PAUSE setting goes to LineOutput, so any prompt
    // lands among the recorded lines.
    RecordingConsole console;
    LineOutput output(console, settings.pause);
    ColumnListing listing(settings, output);
    // The total over all groups decides the single-entry case. When exactly one entry is listed,
    // no trailer is printed, as SingleEntryListingHasNoTrailer shows.
    std::size_t entries = 0;
    for (const auto& group : groups) entries += group.size();
    // The second argument is true only for the final group; the third is the single-entry flag
    // counted above.
    for (std::size_t i = 0; i < groups.size(); ++i)
        EXPECT_EQ(listing.printGroup(groups[i], i + 1 == groups.size(), entries == 1), kSuccess);
    // The grand total is asked for even with one group; the one-group tests show it then adds no
    // line.
    EXPECT_EQ(listing.printGrandTotal(), kSuccess);
    // finish(true) ends the output. For a listing file, this is the point where the file appears,
    // as ListingFileAppearsOnlyWhenComplete checks.
    EXPECT_EQ(output.finish(true), kSuccess);
    return console.lines();
}

// The sizes sum to 1 + 10 + 1000 = 1,011, the figure the trailers expect.
const std::vector<Entry> kThreeFiles = {file("C:\\D", "A.TXT", 1), file("C:\\D", "B.TXT", 10), file("C:\\D", "C.TXT", 1000)};

TEST(ColumnListing, DefaultLayoutWithHeadingAndTrailer) {
    // With default settings one entry fits a line. Each entry is the 15-place name, the 10-place
    // size with 3 blanks, and the date with 3 blanks: 49 places.
    EXPECT_EQ(list(ListingSettings{}, {kThreeFiles}), (Lines{
        "Directory of C:\\D",
        "",
        "A.TXT                   1    5-Jan-1999 14:07",
        "B.TXT                  10    5-Jan-1999 14:07",
        "C.TXT               1,000    5-Jan-1999 14:07",
        "",
        "C:\\D 3 files and 1,011 bytes.",
    }));
}

// A captureless lambda converts to this plain function pointer, so each case can change its own
// fresh settings.
struct TrailerCase {
    const char* what;
    void (*adjust)(ListingSettings&);
    const char* trailer;
};

// A used width of 0 drops the size part. Both sizes give "used/allocated", and an allocated column
// alone still totals its bytes.
TEST(ColumnListing, TrailerFollowsTheSizeColumns) {
    const TrailerCase cases[] = {
        {"bytes", [](ListingSettings&) {}, "C:\\D 3 files and 1,011 bytes."},
        {"NOSIZE", [](ListingSettings& s) { s.widths.used = 0; }, "C:\\D 3 files."},
        {"both sizes", [](ListingSettings& s) { s.widths.allocated = 6; }, "C:\\D 3 files and 1,011/1,011 bytes."},
        {"allocated only", [](ListingSettings& s) { s.widths.used = 0, s.widths.allocated = 6; }, "C:\\D 3 files and 1,011 bytes."},
    };
    // Settings are rebuilt for each case so that one case's change cannot carry into the next.
    for (const TrailerCase& c : cases) {
        ListingSettings settings;
        c.adjust(settings);
        EXPECT_EQ(list(settings, {kThreeFiles}).back(), c.trailer) << c.what;
    }
}

// Only the unit word changes; the numbers are whatever the entries hold.
TEST(ColumnListing, BlocksShowRoundedUpBlocks) {
    ListingSettings settings;
    settings.modes |= mode::kBlocks;
    // The scan turns sizes into blocks; the listing only names the unit.
    std::vector<Entry> group = kThreeFiles;
    // Rounds up to 512-byte blocks: 1 → 1, 10 → 1, 1000 → (1000 + 511) / 512 = 2, for 4 blocks in
    // all.
    for (Entry& e : group) e.usedSize = e.allocatedSize = (e.usedSize + 511) / 512;
    Lines lines = list(settings, {group});
    // Characters 15 to 24 are the used-size field that follows the 15-place name column; lines[4]
    // is C.TXT at 2 blocks.
    EXPECT_EQ(lines[2].substr(15, 10), "         1");
    EXPECT_EQ(lines[4].substr(15, 10), "         2");
    EXPECT_EQ(lines.back(), "C:\\D 3 files and 4 blocks.");
}

TEST(ColumnListing, LongNameIsCutWithAStarAndBigSizeFillsItsField) {
    ListingSettings settings;
    // The 15-character name is cut to 11 and a star; 12,345,678 fills its 10 places exactly. X
    // keeps the listing above one entry.
    Lines lines = list(settings, {{file("C:\\D", "ABCDEFGHIJK.LMN", 12345678), file("C:\\D", "X", 1)}});
    EXPECT_EQ(lines[2], "ABCDEFGHIJK*   12,345,678    5-Jan-1999 14:07");
}

TEST(ColumnListing, DirectoriesShowDirInTheirSizeColumns) {
    ListingSettings settings;
    // A directory's own size of 4096 is set only to show that it is neither printed nor totalled.
    Entry directory = file("C:\\D", "SUB", 4096);
    directory.directory = true;
    Lines lines = list(settings, {{directory, file("C:\\D", "X", 7)}});
    EXPECT_EQ(lines[2], "SUB                 <DIR>    5-Jan-1999 14:07");
    EXPECT_EQ(lines.back(), "C:\\D 2 files and 7 bytes.");  // a directory adds no bytes
}

// With both size columns "<DIR>" starts after (used + allocated) / 2 - 2
// blanks, and the blanks after it end where a file's sizes and their 4
// blanks end: the dates of both lines start in the same column.
TEST(ColumnListing, DirectoryAndFileDatesAlignWithBothSizeColumns) {
    // Worked numbers for 10/10: (10 + 10) / 2 - 2 = 8 blanks put "<DIR>" at column 23. That is 13
    // places, padded to the file's 10 + 1 + 10 + 4 = 25. For 1/1 the value is -1, and the line
    // shows no blanks, with "<DIR>" right after the name.
    struct Case {
        int used, allocated;
        const char* directoryLine;
        const char* fileLine;
    };
    const Case cases[] = {
        {10, 10, "SUB                    <DIR>             5-Jan-1999 14:07",
                 "X                       7/         7     5-Jan-1999 14:07"},
        {8, 12,  "SUB                    <DIR>             5-Jan-1999 14:07",
                 "X                     7/           7     5-Jan-1999 14:07"},
        {1, 1,   "SUB            <DIR>   5-Jan-1999 14:07",
                 "X              7/7     5-Jan-1999 14:07"},
    };
    Entry directory = file("C:\\D", "SUB", 4096);
    directory.directory = true;
    for (const Case& c : cases) {
        ListingSettings settings;
        settings.widths.used = c.used;
        settings.widths.allocated = c.allocated;
        const Lines lines = list(settings, {{directory, file("C:\\D", "X", 7)}});
        EXPECT_EQ(lines[2], c.directoryLine) << c.used << "/" << c.allocated;
        EXPECT_EQ(lines[3], c.fileLine) << c.used << "/" << c.allocated;
        // Checks the alignment directly, in addition to the whole-line comparisons.
        EXPECT_EQ(lines[2].find("5-Jan"), lines[3].find("5-Jan")) << c.used << "/" << c.allocated;
    }
}

TEST(ColumnListing, BothSizeColumnsAreFollowedByFourBlanks) {
    ListingSettings settings;
    settings.widths.allocated = 10;
    Entry marked = file("C:\\D", "Y", 1);
    // With both size columns, the marks take the middle of the four blanks: " PH ".
    marked.hidden = marked.isProtected = true;
    Lines lines = list(settings, {{file("C:\\D", "X", 7), marked}});
    // used, "/", allocated, 4 blanks, then the date field (its own leading blank for day 5)
    EXPECT_EQ(lines[2], "X                       7/         7     5-Jan-1999 14:07");
    EXPECT_EQ(lines[3], "Y                       1/         1 PH  5-Jan-1999 14:07");
}

// Each entry takes 15 + 13 = 28 places, so two fit a width of 56. Padding follows the character
// count: a 9-character name gets 6 blanks, plus 9 before its size.
TEST(ColumnListing, NameWidthsCountCharactersNotBytes) {
    // Two entries of 15 + 13 places make a line of 56: it fits in
    // characters, although the second name alone takes 22 bytes.
    ListingSettings settings;
    // With no date column, each entry is name and used size only.
    settings.widths.date = 0;
    settings.lineWidth = 56;
    // Without the trailer, lines[2] and lines[3] are the only entry lines after the heading and
    // blank line.
    settings.modes &= ~mode::kTrailer;
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D.TXT";
    Lines lines = list(settings, {{
        file("C:\\D", "\xC3\x84RGER.TXT", 5),        // ÄRGER.TXT: 9 characters, 10 bytes
        file("C:\\D", japanese, 6),                   // 日本語の名前.TXT: 10 characters
        file("C:\\D", "ABCDEFGHIJ\xC3\x84\xC3\x96", 7),  // 12 characters: fits without a cut
    }});
    EXPECT_EQ(lines[2], "\xC3\x84RGER.TXT" + std::string(15, ' ') + "5   " + japanese + std::string(14, ' ') + "6");
    EXPECT_EQ(lines[3], "ABCDEFGHIJ\xC3\x84\xC3\x96" + std::string(12, ' ') + "7");
    // Cut to 11 characters and "*", never inside a character.
    std::string letters;
    // Thirteen two-byte letters make 13 characters, one more than the 12 that show uncut.
    for (int i = 0; i < 13; ++i) letters += "\xC3\x84";
    settings.lineWidth = 80;
    // substr(0, 22) keeps 11 whole two-byte letters before the star.
    EXPECT_EQ(list(settings, {{file("C:\\D", letters, 1)}})[2], letters.substr(0, 22) + "*" + std::string(12, ' ') + "1");
}

TEST(ColumnListing, AttributeMarksStandBeforeTheDateColumn) {
    ListingSettings settings;
    Entry e = file("C:\\D", "X", 7);
    e.hidden = true;
    e.isProtected = true;
    // With one size column, the two marks fill the first two of the four blanks right after the
    // size.
    EXPECT_EQ(list(settings, {{e, file("C:\\D", "Y", 1)}})[2], "X                       7PH  5-Jan-1999 14:07");
}

TEST(ColumnListing, SingleEntryListingHasNoTrailer) {
    // A single entry gets neither the blank line after the entries nor a trailer.
    EXPECT_EQ(list(ListingSettings{}, {{file("C:\\D", "ONLY.TXT", 5)}}), (Lines{
        "Directory of C:\\D",
        "",
        "ONLY.TXT                5    5-Jan-1999 14:07",
    }));
}

TEST(ColumnListing, TwoDirectoriesGetAGrandTotal) {
    std::vector<Entry> second = {file("C:\\E", "Z", 1), file("C:\\E", "Y", 4)};
    Lines lines = list(ListingSettings{}, {kThreeFiles, second});
    EXPECT_EQ(lines[7], "");  // between the groups
    EXPECT_EQ(lines[8], "Directory of C:\\E");
    // 1,011 + 5 = 1,016 bytes over 2 directories and 3 + 2 files.
    EXPECT_EQ(lines.back(), "Grand Total: 2 directories with 5 files and 1,016 bytes.");

    ListingSettings grand;
    grand.modes |= mode::kGrandTotalOnly;
    // Only the grand total is printed, and it leaves out the directory count.
    EXPECT_EQ(list(grand, {kThreeFiles, second}), (Lines{"Grand Total: 5 files and 1,016 bytes."}));

    ListingSettings totals;
    totals.modes |= mode::kTotalsOnly;
    // Each directory's trailer is printed without its entries, followed by the grand total.
    EXPECT_EQ(list(totals, {kThreeFiles, second}), (Lines{
        "C:\\D 3 files and 1,011 bytes.",
        "C:\\E 2 files and 5 bytes.",
        "Grand Total: 2 directories with 5 files and 1,016 bytes.",
    }));
}

TEST(ColumnListing, HeaderWithoutTrailerSeparatesGroupsWithAnEmptyLine) {
    ListingSettings settings;
    settings.modes &= ~mode::kTrailer;
    // The blank line comes between groups only; the last group ends on its entry.
    EXPECT_EQ(list(settings, {{file("C:\\D", "A", 1)}, {file("C:\\E", "B", 2)}}), (Lines{
        "Directory of C:\\D", "", "A                       1    5-Jan-1999 14:07", "",
        "Directory of C:\\E", "", "B                       2    5-Jan-1999 14:07",
    }));
}

TEST(ColumnListing, NoHeaderNoTrailerShowsFullNamesInOneGroup) {
    ListingSettings settings;
    settings.modes &= ~(mode::kHeader | mode::kTrailer);
    settings.widths.date = 0;
    settings.lineWidth = 40;
    // Without a heading to give the directory, each name is shown with its whole path.
    EXPECT_EQ(list(settings, {{file("C:\\D", "A", 1), file("C:\\E\\F", "B", 2)}}), (Lines{
        "C:\\D\\A                              1",
        "C:\\E\\F\\B                            2",
    }));
}

TEST(ColumnListing, DownFillsColumnByColumn) {
    ListingSettings settings;
    // Plain assignment clears every other mode bit, the header and trailer included.
    settings.modes = mode::kDown;  // no header, no trailer
    settings.widths = ColumnWidths{0, 2, 0, 0, 0};
    settings.columnsLimit = 3;
    std::vector<Entry> group;
    for (char c = '1'; c <= '7'; ++c) {
        group.push_back(file("C:\\D", std::string(1, c), 0));
        // Replacing the full name keeps the shown text a single character, since names here are
        // shown whole.
        group.back().setFullName(std::string(1, c));  // full names are shown without a header
    }
    // Seven entries at three per line make ceil(7 / 3) = 3 rows, filled down each column in turn;
    // across fills each row first.
    EXPECT_EQ(list(settings, {group}), (Lines{"1    4    7", "2    5", "3    6"}));
    settings.modes = mode::kAcross;
    EXPECT_EQ(list(settings, {group}), (Lines{"1    2    3", "4    5    6", "7"}));
}

TEST(ColumnListing, FieldsPastTheWidthContinueOnAnIndentedLine) {
    ListingSettings settings;
    // 5 + 3 for the number, 15 for the name and 10 for the size leave no room in 40 for the date,
    // which moves to a line of its own.
    settings.lineWidth = 40;
    settings.widths.number = 5;
    Lines lines = list(settings, {kThreeFiles});
    EXPECT_EQ(lines[2], "    1   A.TXT                   1");
    EXPECT_EQ(lines[3], "    5-Jan-1999 14:07");
    EXPECT_EQ(lines[4], "    2   B.TXT                  10");
}

TEST(EntriesPerLine, DividesTheWidthAndHonoursColumns) {
    ListingSettings settings;
    // 80 / 49 = 1.
    EXPECT_EQ(entriesPerLine(settings), 1);  // 21 + 15 + 13 = 49
    settings.widths.date = settings.widths.used = 0;
    EXPECT_EQ(entriesPerLine(settings), 5);  // 80 / 15
    settings.columnsLimit = 2;
    EXPECT_EQ(entriesPerLine(settings), 2);
    settings.widths.name = 0;
    EXPECT_EQ(entriesPerLine(settings), 1);  // nothing shown
}

TEST(LineOutput, PauseShowsTwentyTwoLinesPerPage) {
    RecordingConsole console;
    LineOutput output(console, true);
    // ASSERT stops at the first failed write, so a failure is not reported 30 times.
    for (int i = 1; i <= 30; ++i) ASSERT_EQ(output.writeLine("line " + std::to_string(i)), kSuccess);
    Lines lines = console.lines();
    // 30 lines plus one prompt; a second prompt would need more than 44 lines.
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[21], "line 22");
    // The recording console appends "<key>" where it was asked to wait, which puts it on the
    // prompt's line.
    EXPECT_EQ(lines[22], "Strike a key when ready...<key>");
    EXPECT_EQ(lines[23], "line 23");
    EXPECT_EQ(lines[30], "line 30");
    EXPECT_EQ(console.keysAwaited, 1);
}

std::string temporaryFolder() {
    // KOV_TEST_TMP, when set, replaces gtest's temporary directory as the base.
    const char* root = std::getenv("KOV_TEST_TMP");
    std::string base = root ? root : ::testing::TempDir();
    ::mkdir(base.c_str(), 0755);
    std::string pattern = base + "/lister-XXXXXX";
    // mkdtemp fills in the X's of the pattern in place. An empty string signals failure, which the
    // test asserts against.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

TEST(LineOutput, ListingFileAppearsOnlyWhenComplete) {
    std::string folder = temporaryFolder();
    ASSERT_FALSE(folder.empty());
    RecordingConsole console;
    {
        // The inner scope ends this output before the file is read back.
        LineOutput output(console, true);  // PAUSE does not apply to a file
        output.sendToFile(folder + "/DIRECT.LST", "DIRECT.LST");
        for (int i = 0; i < 30; ++i) ASSERT_EQ(output.writeLine("x"), kSuccess);
        EXPECT_NE(::access((folder + "/DIRECT.LST").c_str(), F_OK), 0) << "not in place before the end";
        ASSERT_EQ(output.finish(true), kSuccess);
    }
    auto content = readWholeFile(folder + "/DIRECT.LST", 1000);
    ASSERT_TRUE(content);
    // Thirty lines of "x" and a newline are 60 bytes. The empty console shows that PAUSE added no
    // prompt.
    EXPECT_EQ(content->size(), 60u);
    EXPECT_TRUE(console.text().empty());

    LineOutput failed(console, false);
    failed.sendToFile(folder + "/FAILED.LST", "FAILED.LST");
    ASSERT_EQ(failed.writeLine("partial"), kSuccess);
    // A failed finish leaves no file behind, not even one holding the line already written.
    failed.finish(false);
    EXPECT_NE(::access((folder + "/FAILED.LST").c_str(), F_OK), 0);

    LineOutput nowhere(console, false);
    nowhere.sendToFile(folder + "/missing/X.LST", "X.LST");
    // Writing into a folder that does not exist fails, and fileFailure keeps the same status
    // afterwards.
    EXPECT_EQ(nowhere.writeLine("x"), 0x30010005u);
    EXPECT_EQ(nowhere.fileFailure(), 0x30010005u);
}

TEST(StatusChain, MostRecentFirstWithContinuationMarks) {
    StatusChain chain;
    chain.push(0x3001000F);
    // This status takes an argument, which is put into its message text.
    chain.push(kErrorListingFiles, {"C:\\X\\*.*"});
    chain.push(0x30AB0001);
    EXPECT_EQ(chain.latest(), 0x30AB0001u);
    // The newest status comes first; a code with no message text shows as its hexadecimal value.
    // Older entries follow with a "-" mark.
    EXPECT_EQ(chain.takeLines(), (Lines{
        "Error 30AB0001",
        "-Error listing files for C:\\X\\*.*",
        "-File access denied",
    }));
    // takeLines empties the chain.
    EXPECT_TRUE(chain.empty());
}

}  // namespace
}  // namespace kov::lister
