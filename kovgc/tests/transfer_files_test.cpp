// The POSIX file side of transfers in a scratch folder: downloads appear
// under their name only when complete, never outside the folder and never
// through a symbolic link, and replace nothing without leave; batches are
// searched in their own folder; the host reads only within its reach, and
// never waits on a FIFO.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "kovgc/tests/transfer_fakes.h"
#include "kovgc/tests/transfer_temp.h"
#include "kovgc/transfer/transfer_files_posix.h"

namespace kov::test {
namespace {

using transfer::PosixTransferFiles;

// Each test gets a fresh scratch folder mapped as drive D. The default reach {"", true} lets
// create replace an existing file, which DownloadTakesItsNameOnlyWhenComplete relies on. files is
// built from drives, which is declared before it and so is constructed first.
class PosixFiles : public ::testing::Test {
protected:
    PosixFiles() {
        // Maps drive D to the scratch folder, so DOS-style patterns such as "D:\\DATA\\*.TXT"
        // resolve inside it.
        drives.map('D', folder.path());
        files.setHostReach({"", true});
    }
    TransferFolder folder;
    DriveTable drives;
    PosixTransferFiles files{drives};
};

// The old content survives write and changes only at complete. Only one name is left in "dl"
// afterwards, so the new bytes went through a separate file that was renamed over the old one.
TEST_F(PosixFiles, DownloadTakesItsNameOnlyWhenComplete) {
    folder.put("dl/a.txt", bytesOf("old"));
    ASSERT_EQ(files.create(folder / "dl", "a.txt"), kSuccess);
    ASSERT_EQ(files.write(bytesOf("new content")), kSuccess);
    EXPECT_EQ(folder.get("dl/a.txt"), bytesOf("old")) << "untouched until the end";
    ASSERT_EQ(files.complete(), kSuccess);
    EXPECT_EQ(folder.get("dl/a.txt"), bytesOf("new content"));
    EXPECT_EQ(folder.names("dl"), std::vector<std::string>{"a.txt"}) << "no temporary file left";
    // The completed file grants the group no permission bits at all.
    EXPECT_EQ(std::filesystem::status(folder / "dl/a.txt").permissions() & std::filesystem::perms::group_all,
              std::filesystem::perms::none);
}

// close without complete throws away the half-written data and its temporary file, and the
// existing file keeps its old bytes.
TEST_F(PosixFiles, UnfinishedDownloadLeavesNothing) {
    folder.put("dl/a.txt", bytesOf("old"));
    ASSERT_EQ(files.create(folder / "dl", "a.txt"), kSuccess);
    files.write(bytesOf("half"));
    files.close();
    EXPECT_EQ(folder.get("dl/a.txt"), bytesOf("old"));
    EXPECT_EQ(folder.names("dl"), std::vector<std::string>{"a.txt"});
}

TEST_F(PosixFiles, SymbolicLinkInTheFolderIsReplacedNotFollowed) {
    folder.put("outside.txt", bytesOf("keep"));
    std::filesystem::create_directories(folder / "dl");
    // dl/a.txt is a link pointing out to outside.txt. Completing must replace the link itself
    // rather than write to its target.
    std::filesystem::create_symlink(folder / "outside.txt", folder / "dl/a.txt");
    ASSERT_EQ(files.create(folder / "dl", "a.txt"), kSuccess);
    files.write(bytesOf("x"));
    ASSERT_EQ(files.complete(), kSuccess);
    EXPECT_EQ(folder.get("outside.txt"), bytesOf("keep"));
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "dl/a.txt"));
    EXPECT_EQ(folder.get("dl/a.txt"), bytesOf("x"));
}

// create makes a missing download folder only one level deep: "x/y" fails and leaves no "x"
// behind.
TEST_F(PosixFiles, DownloadFolderIsMadeOneLevelOnly) {
    EXPECT_EQ(files.create(folder / "new", "a"), kSuccess);
    files.close();
    EXPECT_TRUE(std::filesystem::is_directory(folder / "new"));
    EXPECT_NE(files.create(folder / "x/y", "a"), kSuccess);
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));
}

// Unlike create, makeFolders builds every missing level and accepts levels that already exist. It
// fails when a regular file stands in the path.
TEST_F(PosixFiles, MakeFoldersMakesEveryLevel) {
    EXPECT_EQ(files.makeFolders(folder / "a/b/c"), kSuccess);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a/b/c"));
    EXPECT_EQ(files.makeFolders(folder / "a/b"), kSuccess) << "an existing level is fine";
    folder.put("file", bytesOf("x"));
    EXPECT_NE(files.makeFolders(folder / "file/d"), kSuccess);
}

// b.txt is put before a.txt, yet findFirst and findNext return a.txt then b.txt. c.lis does not
// match the pattern, and the folder d.txt is skipped. The upper-case DATA and TXT in the pattern
// match the lower-case names on disk, and results come back as full POSIX paths.
TEST_F(PosixFiles, BatchIsSearchedInThePatternsFolderAndSkipsFolders) {
    folder.put("data/b.txt", bytesOf("bb"));
    folder.put("data/a.txt", bytesOf("a"));
    folder.put("data/c.lis", bytesOf("c"));
    std::filesystem::create_directories(folder / "data/d.txt");
    std::string path;
    ASSERT_EQ(files.findFirst("D:\\DATA\\*.TXT", path), kSuccess);
    std::vector<std::string> found{path};
    while (files.findNext(path) == kSuccess) found.push_back(path);
    EXPECT_EQ(found, (std::vector<std::string>{folder / "data/a.txt", folder / "data/b.txt"}));

    std::uint64_t size = 0;
    // found[1] is b.txt with 2 bytes. The first read fills 2 of the 8-byte buffer, and the next
    // read reports kEndOfFile.
    ASSERT_EQ(files.openForReading(found[1], size, transfer::NamedBy::Host), kSuccess);
    EXPECT_EQ(size, 2u);
    std::array<std::uint8_t, 8> buffer;
    std::size_t count = 0;
    EXPECT_EQ(files.read(buffer, count), kSuccess);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(files.read(buffer, count), transfer::kEndOfFile);

    // A pattern matching nothing gives kFileNotFound rather than an empty success.
    EXPECT_EQ(files.findFirst("D:\\DATA\\*.XYZ", path), transfer::kFileNotFound);
    ASSERT_EQ(files.findFirst("D:\\DATA\\A.TXT", path), kSuccess) << "a name without wildcards is itself";
    EXPECT_EQ(path, folder / "data/a.txt");
    EXPECT_NE(files.openForReading(folder / "data/d.txt", size, transfer::NamedBy::User), kSuccess)
        << "a folder is no file to send";
}

// With reach {"", false}, create refuses a name that already exists.
TEST_F(PosixFiles, DownloadReplacesNothingWithoutLeave) {
    files.setHostReach({"", false});
    folder.put("dl/a.txt", bytesOf("old"));
    EXPECT_EQ(files.create(folder / "dl", "a.txt"), transfer::kAccessDenied);
    // A file that takes the name while the download runs stays as well.
    ASSERT_EQ(files.create(folder / "dl", "b.txt"), kSuccess);
    files.write(bytesOf("new"));
    // Another writer takes b.txt mid-download, so complete must fail with kAccessDenied, keep
    // their file and still remove its own temporary one.
    folder.put("dl/b.txt", bytesOf("theirs"));
    EXPECT_EQ(files.complete(), transfer::kAccessDenied);
    EXPECT_EQ(folder.get("dl/a.txt"), bytesOf("old"));
    EXPECT_EQ(folder.get("dl/b.txt"), bytesOf("theirs"));
    EXPECT_EQ(folder.names("dl"), (std::vector<std::string>{"a.txt", "b.txt"})) << "no temporary file left";
    EXPECT_NE(files.create("", "c.txt"), kSuccess) << "never the current directory";
}

// The host reads beneath its folder only: not above it, not through a link
// that leads out, not a link at the end of its name; the user's own choice
// is not limited.
TEST_F(PosixFiles, HostReadsOnlyWithinItsReach) {
    folder.put("reach/in.txt", bytesOf("in"));
    folder.put("reach/sub/deep.txt", bytesOf("deep"));
    folder.put("secret.txt", bytesOf("secret"));
    std::filesystem::create_symlink(folder / "secret.txt", folder / "reach/link.txt");
    // "up" links to the scratch root, above the reach folder, so paths through it lead out.
    std::filesystem::create_symlink(folder.path(), folder / "reach/up");
    // Reading is limited to folder/reach, with no every-drive permission.
    files.setHostReach({folder / "reach", false});
    struct Case {
        const char* requested;
        bool found;
    };
    // Refused rows include "..", a wildcard over the parent, and a directory link leading out.
    // Every refused row must fail with kAccessDenied.
    const Case cases[] = {
        {"D:\\REACH\\IN.TXT", true},
        {"D:\\REACH\\SUB\\DEEP.TXT", true},
        {"D:\\REACH\\*.TXT", true},
        {"D:\\SECRET.TXT", false},
        {"D:\\REACH\\..\\SECRET.TXT", false},
        {"D:\\REACH\\UP\\SECRET.TXT", false},
        {"D:\\*.TXT", false},
        {"D:\\REACH\\UP\\*.TXT", false},
    };
    for (const Case& row : cases) {
        std::string path;
        Status found = files.findFirst(row.requested, path);
        EXPECT_EQ(found == kSuccess, row.found) << row.requested;
        if (found != kSuccess) {
            // A refusal at this layer is kAccessDenied, not kFileNotFound, even when the file
            // exists.
            EXPECT_EQ(found, transfer::kAccessDenied) << row.requested;
        }
    }
    std::uint64_t size = 0;
    EXPECT_EQ(files.openForReading(folder / "reach/in.txt", size, transfer::NamedBy::Host), kSuccess);
    // link.txt lies inside the reach but points at secret.txt outside it, so the host is refused.
    EXPECT_NE(files.openForReading(folder / "reach/link.txt", size, transfer::NamedBy::Host), kSuccess);
    EXPECT_NE(files.openForReading(folder / "reach/up/secret.txt", size, transfer::NamedBy::Host), kSuccess);
    EXPECT_NE(files.openForReading(folder / "secret.txt", size, transfer::NamedBy::Host), kSuccess);
    // A name the user chose is not limited by the host's reach, even through the outward link.
    EXPECT_EQ(files.openForReading(folder / "secret.txt", size, transfer::NamedBy::User), kSuccess);
    EXPECT_EQ(files.openForReading(folder / "reach/link.txt", size, transfer::NamedBy::User), kSuccess);
}

}  // namespace
}  // namespace kov::test
