/*
 * Tests HostDirectoryListing, which lists a host folder through a wildcard, together with
 * readFileMetadata, readOnlyFor and readDiskSpace. namesOf opens a listing and drains next() into
 * a list, giving "(none)" when the open fails. The fixture fills a temp folder with six five-byte
 * files and one folder. The expectations show names kept in host case, ordered by their upper-case
 * bytes with "." and ".." first, and matched without case.
 */
#include "common/host_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/disk_space.h"
#include "common/host_file_info.h"
#include "temp_folder.h"

namespace kov {
namespace {

using testing::TempFolder;

std::vector<std::string> namesOf(const std::string& folder, std::string_view wildcard, bool withDots) {
    HostDirectoryListing listing;
    // Open also fails when nothing matches, as the "*.none" case shows, so "(none)" covers both no
    // match and a missing folder.
    if (listing.open(folder, wildcard, withDots) != FileErrorKind::None) return {"(none)"};
    std::vector<std::string> names;
    HostEntry entry;
    while (listing.next(entry)) names.push_back(entry.name);
    return names;
}

class HostDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every file holds five bytes, which is the "5" in the attribute strings checked below.
        for (const char* name : {"b.txt", "A.TXT", "c.dat", ".hidden", "README", "_x"}) tree.file(name, "12345");
        tree.folder("sub");
    }
    TempFolder tree;
};

TEST_F(HostDirectoryTest, GivesMatchesInUpperCaseOrderWithDotsFirst) {
    using Names = std::vector<std::string>;
    // "_" (0x5F) sorts after the letters only when they are upper case.
    EXPECT_EQ(namesOf(tree.path(), "*.*", true),
              (Names{".", "..", ".hidden", "A.TXT", "b.txt", "c.dat", "README", "sub", "_x"}));
    // With withDots false, "." and ".." are left out. "*" still matches names that have no dot,
    // such as README, sub and _x.
    EXPECT_EQ(namesOf(tree.path(), "*", false), (Names{".hidden", "A.TXT", "b.txt", "c.dat", "README", "sub", "_x"}));
    EXPECT_EQ(namesOf(tree.path(), "*.txt", true), (Names{"A.TXT", "b.txt"}));
    EXPECT_EQ(namesOf(tree.path(), "?.TXT", true), (Names{"A.TXT", "b.txt"}));
    // Matching ignores case in both directions, and the host spelling is what comes back.
    EXPECT_EQ(namesOf(tree.path(), "readme", true), (Names{"README"}));
    EXPECT_EQ(namesOf(tree.path(), "SUB", true), (Names{"sub"}));
    EXPECT_EQ(namesOf(tree.path(), "%.TXT", true), (Names{"(none)"}));  // "%" is no wildcard here
    EXPECT_EQ(namesOf(tree.path(), "*.none", true), (Names{"(none)"}));
    EXPECT_EQ(namesOf(tree.at("missing"), "*.*", true), (Names{"(none)"}));
}

TEST_F(HostDirectoryTest, FailsWithTheKindOfTheFolderError) {
    HostDirectoryListing listing;
    EXPECT_EQ(listing.open(tree.at("missing"), "*", true), FileErrorKind::NotFound);
    // A file named where a folder is expected gives BadPath, not NotFound.
    EXPECT_EQ(listing.open(tree.at("b.txt"), "*", true), FileErrorKind::BadPath);
    // After failed opens the listing is not left open.
    EXPECT_FALSE(listing.isOpen());
}

TEST_F(HostDirectoryTest, DescribesEachEntrysAttributes) {
    ASSERT_EQ(::mkfifo(tree.at("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("b.txt", tree.at("link").c_str()), 0);
    // Adds a FIFO, a link to b.txt and a link whose target does not exist.
    ASSERT_EQ(::symlink("gone", tree.at("dangling").c_str()), 0);

    // name, then d(irectory) h(idden) s(ystem) a(rchive) l(ink) and the size of files
    HostDirectoryListing listing;
    ASSERT_EQ(listing.open(tree.path(), "*", true), FileErrorKind::None);
    std::map<std::string, std::string> seen;
    HostEntry entry;
    while (listing.next(entry)) {
        const FileMetadata& m = entry.metadata;
        std::string flags = std::string(m.directory ? "d" : "") + (m.hidden ? "h" : "") + (m.system ? "s" : "") +
                            (m.archive ? "a" : "") + (m.symbolicLink ? "l" : "");
        // A size is recorded only for entries marked archive, since only those are files.
        if (m.archive) flags += std::to_string(m.size);
        seen[entry.name] = flags;
        EXPECT_GT(m.lastWriteSeconds, 0) << entry.name;
    }
    // For example, ".hidden" gives "ha5": hidden for its leading dot, archive as a regular file,
    // and 5 bytes. "link" takes a and 5 from b.txt plus l. "dangling" has no target to describe,
    // so it shows only s and l.
    std::map<std::string, std::string> expected = {
        {".", "d"},       {"..", "d"},     {".hidden", "ha5"}, {"A.TXT", "a5"},  {"b.txt", "a5"},
        {"c.dat", "a5"},  {"README", "a5"}, {"_x", "a5"},       {"sub", "d"},     {"pipe", "s"},
        {"link", "al5"},  {"dangling", "sl"},
    };
    EXPECT_EQ(seen, expected);
}

TEST(HostFileInfo, ReadOnlyMeansNotWritableByThisProcess) {
    TempFolder tree;
    std::string path = tree.file("locked.txt");
    FileMetadata metadata;
    ASSERT_EQ(readFileMetadata(path, metadata), FileErrorKind::None);
    EXPECT_FALSE(metadata.readOnly);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(readFileMetadata(path, metadata), FileErrorKind::None);
    // The file is ours, so read-only follows its mode unless the process runs as root.
    EXPECT_EQ(metadata.readOnly, processIdentity().user != 0);  // the file is ours; root may write anything
}

TEST(HostFileInfo, ReadOnlyIsDecidedByTheOwnerGroupOrOthersBits) {
    // The user has uid 1000, primary group 100 and supplementary groups 20 and 30. Root has uid 0.
    const ProcessIdentity user{1000, 100, {20, 30}};
    const ProcessIdentity root{0, 0, {}};
    struct Case {
        const char* what;
        const ProcessIdentity& identity;
        std::uint32_t mode, owner, group;
        bool readOnly;
    } cases[] = {
        {"owner with write bit", user, 0644, 1000, 5, false},
        {"owner without it", user, 0444, 1000, 5, true},
        {"owner: the group bit does not help", user, 0464, 1000, 100, true},
        {"owner: the others' bit does not help", user, 0446, 1000, 5, true},
        {"effective group member", user, 0464, 7, 100, false},
        {"supplementary group member", user, 0464, 7, 30, false},
        {"group member: the others' bit does not help", user, 0446, 7, 20, true},
        {"others", user, 0446, 7, 8, false},
        {"others without the bit", user, 0664, 7, 8, true},
        {"a folder by the same rule", user, S_IFDIR | 0555, 1000, 100, true},
        {"root and no write bit at all", root, 0444, 1000, 100, false},
    };
    // The first class that applies decides. For 0464 with owner 1000, the owner bits r-- make the
    // file read-only even though the group may write. With owner 7 and group 100, the group bits
    // rw- make it writable.
    for (const Case& c : cases) EXPECT_EQ(readOnlyFor(c.identity, c.mode, c.owner, c.group), c.readOnly) << c.what;
}

TEST(HostDirectory, ListsAHundredThousandEntriesInOrder) {
    TempFolder tree;
    constexpr int kCount = 100000;
    char name[16];
    for (int i = kCount - 1; i >= 0; --i) {
        // Names alternate "F" and "f" by parity with a six-digit number, and they are created in
        // descending order, so creation order is the reverse of the expected one.
        std::snprintf(name, sizeof name, "%c%06d", i % 2 ? 'f' : 'F', i);
        int fd = ::open(tree.at(name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    HostDirectoryListing listing;
    ASSERT_EQ(listing.open(tree.path(), "*.*", true), FileErrorKind::None);
    HostEntry entry;
    int count = 0;
    std::string previous;
    while (listing.next(entry)) {
        if (count >= 2) {  // after "." and "..", by number whatever the case of the letter
            // With the letter dropped, each number must exceed the last. Ordering by upper-case
            // bytes puts "f000001" after "F000000" whatever its case.
            ASSERT_LT(previous, entry.name.substr(1));
            previous = entry.name.substr(1);
        }
        ++count;
    }
    // The two extra entries are "." and "..".
    EXPECT_EQ(count, kCount + 2);
}

TEST(DiskSpace, ReportsSectorsOfTheFolderDisk) {
    TempFolder tree;
    DiskSpace space;
    ASSERT_EQ(readDiskSpace(tree.path(), space), FileErrorKind::None);
    // bytesPerSector is expected to be 512 on whatever disk holds the temp folder.
    EXPECT_EQ(space.bytesPerSector, 512u);
    EXPECT_GE(space.sectorsPerCluster, 1u);
    EXPECT_GT(space.totalClusters, 0u);
    EXPECT_LE(space.freeClusters, space.totalClusters);
    EXPECT_EQ(readDiskSpace(tree.at("missing"), space), FileErrorKind::NotFound);
}

}  // namespace
}  // namespace kov
