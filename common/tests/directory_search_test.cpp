/*
 * Tests SearchContext, which takes a drive-letter pattern, walks the matching host entries and
 * returns full names in the drive-letter form. The fixture places mixed-case files under data and
 * maps D to the tree. search() opens a context, drains next() into a list, and checks that the end
 * comes back as kFileNotFound with the context closed. A failed open comes back as a single
 * "status XXXXXXXX" entry, so both outcomes compare as lists. The tests cover one-folder listings,
 * "..." subtree patterns, the depth limit, folders that cannot be opened, open failures,
 * descriptor release and findFirstEntry.
 */
#include "common/directory_search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/file_status.h"
#include "common/posix_io.h"
#include "temp_folder.h"

namespace kov {
namespace {

using Names = std::vector<std::string>;
using testing::TempFolder;
namespace flags = search_flags;

class DirectorySearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Host names in mixed case; the searches below name them in upper case.
        tree.file("data/a.txt", "aaa");
        tree.file("data/B.DAT");
        tree.file("data/.h.txt");
        tree.file("data/Sub/c.txt");
        tree.file("data/Sub/Deep/d.txt");
        tree.folder("data/Empty");
        // D is the tree itself, so "D:\DATA" reaches the host folder "data" only by matching
        // without case.
        drives.map('D', tree.path());
    }

    // Every full name a search gives, or the failure status in hex.
    Names search(std::string_view path, std::uint32_t searchFlags = 0,
                 std::optional<std::string_view> defaultName = std::nullopt) {
        SearchContext context;
        Status status = context.open(drives, path, defaultName, searchFlags);
        if (status != kSuccess) return {"status " + hex(status)};
        Names names;
        SearchEntry entry;
        while ((status = context.next(entry)) == kSuccess) {
            // Each full name must split exactly into prefix plus name, with nothing left over and
            // nothing missing.
            EXPECT_EQ(entry.prefix().size() + entry.name().size(), entry.fullName.size());
            names.push_back(entry.fullName);
        }
        // The loop stops at the first non-success. A complete search must end with kFileNotFound,
        // and the context must have closed itself by then.
        EXPECT_EQ(status, file_status::kFileNotFound);
        EXPECT_FALSE(context.isOpen());
        return names;
    }

    static std::string hex(Status status) {
        char text[16];
        // "%08X" pads to eight upper-case hex digits, so both sides of the comparisons format the
        // same way.
        std::snprintf(text, sizeof text, "%08X", status);
        return text;
    }

    TempFolder tree;
    DriveTable drives;
};

TEST_F(DirectorySearchTest, OneFolderGivesWhatAWindowsSearchGives) {
    // "." and ".." come first. The other entries follow in order ignoring case, ".h.txt", "a.txt",
    // "B.DAT", "Empty", "Sub", and each keeps its host spelling.
    EXPECT_EQ(search("D:\\DATA\\*.*", flags::kIncludeHidden),
              (Names{"D:\\DATA\\.", "D:\\DATA\\..", "D:\\DATA\\.h.txt", "D:\\DATA\\a.txt", "D:\\DATA\\B.DAT",
                     "D:\\DATA\\Empty", "D:\\DATA\\Sub"}));
    EXPECT_EQ(search("D:\\DATA\\*.TXT"), (Names{"D:\\DATA\\a.txt"}));  // hidden left out
    // kPassOverFiles keeps only folders, and "." and ".." count as folders.
    EXPECT_EQ(search("D:\\DATA\\*.*", flags::kPassOverFiles),
              (Names{"D:\\DATA\\.", "D:\\DATA\\..", "D:\\DATA\\Empty", "D:\\DATA\\Sub"}));
    // kPassOverDirectories drops "." and ".." along with Empty and Sub.
    EXPECT_EQ(search("D:\\DATA\\*.*", flags::kPassOverDirectories), (Names{"D:\\DATA\\a.txt", "D:\\DATA\\B.DAT"}));
    // A drive alone is its root: no "." or ".." there.
    EXPECT_EQ(search("D:"), (Names{"D:\\data"}));
    // The default completes the name.
    EXPECT_EQ(search("A", 0, "D:\\DATA\\*.TXT"), (Names{"D:\\DATA\\a.txt"}));
}

TEST_F(DirectorySearchTest, SubtreeSearchEntersDirectoriesInsteadOfReturningThem) {
    // Folders are entered where they fall in the sorted order. Sub comes after a.txt, and inside
    // Sub, c.txt sorts before Deep.
    EXPECT_EQ(search("D:\\DATA\\...\\*.TXT"),
              (Names{"D:\\DATA\\a.txt", "D:\\DATA\\Sub\\c.txt", "D:\\DATA\\Sub\\Deep\\d.txt"}));
    // With hidden files included, ".h.txt" sorts ahead of "a.txt".
    EXPECT_EQ(search("D:\\DATA\\...\\*.TXT", flags::kIncludeHidden),
              (Names{"D:\\DATA\\.h.txt", "D:\\DATA\\a.txt", "D:\\DATA\\Sub\\c.txt", "D:\\DATA\\Sub\\Deep\\d.txt"}));
    // "\...\" stripped to "\" keeps the default's directory.
    EXPECT_EQ(search("\\...\\C%TXT", 0, "D:\\DATA\\"), (Names{"D:\\DATA\\Sub\\c.txt"}));
    // "*.*": the "." and ".." of the first folder and the ".." of every
    // folder entered are returned; the "." of a folder entered is not.
    EXPECT_EQ(search("D:\\DATA\\...\\*.*"),
              (Names{"D:\\DATA\\.", "D:\\DATA\\..", "D:\\DATA\\a.txt", "D:\\DATA\\B.DAT", "D:\\DATA\\Empty\\..",
                     "D:\\DATA\\Sub\\..", "D:\\DATA\\Sub\\c.txt", "D:\\DATA\\Sub\\Deep\\..",
                     "D:\\DATA\\Sub\\Deep\\d.txt"}));
    // kPassOverDirectories also drops the ".." entries of the folders entered, leaving only files.
    EXPECT_EQ(search("D:\\DATA\\...\\*.*", flags::kPassOverDirectories),
              (Names{"D:\\DATA\\a.txt", "D:\\DATA\\B.DAT", "D:\\DATA\\Sub\\c.txt", "D:\\DATA\\Sub\\Deep\\d.txt"}));
}

TEST_F(DirectorySearchTest, SubtreeStopsNineLevelsDown) {
    std::string folder = "deep";
    tree.file(folder + "/f.txt");
    // Builds deep/f.txt and then L1 through L11, each holding f.txt: files at depths 0 to 11.
    for (int level = 1; level <= 11; ++level) {
        folder += "/L" + std::to_string(level);
        tree.file(folder + "/f.txt");
    }
    Names found = search("D:\\DEEP\\...\\*.TXT");
    // Only depths 0 to 9 are searched, giving ten names, and the last one is inside L9.
    ASSERT_EQ(found.size(), 10u);  // depths 0..9
    EXPECT_EQ(found.back(), "D:\\DEEP\\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9\\f.txt");
    // At depth 9 a directory is an ordinary entry, matched against the pattern.
    Names levels = search("D:\\DEEP\\...\\L1%");
    // "%" stands for one character, so "L1%" matches L10 at depth 9. L1 has only two characters,
    // and L11 lies at depth 10, beyond the limit.
    EXPECT_EQ(levels, (Names{"D:\\DEEP\\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8\\L9\\L10"}));
}

TEST_F(DirectorySearchTest, DirectoryThatCannotBeSearchedIsReturnedOnlyWhenAsked) {
    // A folder whose host path is longer than the host allows cannot be
    // opened, whoever runs the test. Build it from inside with relative calls.
    std::string base = tree.folder("long");
    std::string component(250, 'x');
    std::string host = base;
    while (host.size() < 4000) {
        // The "- 1" leaves room for the "/", so the last component is cut short and the path lands
        // on exactly 4000 bytes.
        std::size_t length = std::min<std::size_t>(component.size(), 4000 - host.size() - 1);
        host.push_back('/');
        host.append(component, 0, length);
        ASSERT_EQ(::mkdir(host.c_str(), 0755), 0);
    }
    ASSERT_EQ(host.size(), 4000u);  // openable; one more 250-byte level is not
    // The parent is opened by its 4000-byte path. The folders beneath it are then made relative to
    // that descriptor, because the 250-byte name gives a full path of 4000 + 1 + 250 = 4251 bytes.
    UniqueFd parent(::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(parent);
    ASSERT_EQ(::mkdirat(parent.get(), std::string(250, 'Y').c_str(), 0755), 0);
    ASSERT_EQ(::mkdirat(parent.get(), "ok", 0755), 0);
    drives.map('L', host);

    // By default the unopenable Y folder is left out. "ok" is entered and gives only its "..", and
    // the drive root gives no "." or "..".
    EXPECT_EQ(search("L:\\...\\*.*"), (Names{"L:\\ok\\.."}));
    // With the flag, the Y folder comes back as an ordinary entry, after ok\.. because "o" sorts
    // before "y".
    EXPECT_EQ(search("L:\\...\\*.*", flags::kReturnUnsearchableDirectories),
              (Names{"L:\\ok\\..", "L:\\" + std::string(250, 'Y')}));
}

TEST_F(DirectorySearchTest, FailuresOfTheOpenRequest) {
    struct Case {
        const char* path;
        Status status;
    } cases[] = {
        {"D:\\DATA\\*.XYZ", file_status::kFileNotFound},
        {"D:\\MISSING\\*.*", file_status::kFileNotFound},
        {"D:\\DATA\\", file_status::kFileNotFound},  // no name, nothing to match
        {"Q:\\*.*", file_status::kBadPath},
        {"NODE::D:\\*.*", file_status::kBadPath},
        {"D:\\DATA\\A.TXT\\*.*", file_status::kBadPath},  // a file where a folder should be
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(search(c.path), (Names{"status " + hex(c.status)}));
    }
    // A subtree pattern of 201 stars is refused with kBadPath. One of 200 stars is accepted and
    // gives exactly what a single "*" gives.
    EXPECT_EQ(search("D:\\DATA\\...\\" + std::string(201, '*')), (Names{"status " + hex(file_status::kBadPath)}));
    EXPECT_EQ(search("D:\\DATA\\...\\" + std::string(200, '*')), search("D:\\DATA\\...\\*"));
}

// Only differences between calls are compared, so any descriptor the listing of /proc/self/fd
// holds for itself cancels out.
std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST_F(DirectorySearchTest, ClosingEarlyReleasesEveryLevel) {
    std::size_t before = openDescriptors();
    SearchContext context;
    ASSERT_EQ(context.open(drives, "D:\\DATA\\...\\D.TXT", std::nullopt, 0), kSuccess);
    SearchEntry entry;
    ASSERT_EQ(context.next(entry), kSuccess);
    EXPECT_EQ(entry.fullName, "D:\\DATA\\Sub\\Deep\\d.txt");
    // Depth counts the folders entered below the one named, here Sub and then Deep.
    EXPECT_EQ(entry.depth, 2);
    EXPECT_EQ(entry.prefix(), "D:\\DATA\\Sub\\Deep\\");
    // tree.file without contents made d.txt empty.
    EXPECT_EQ(entry.metadata.size, 0u);
    // DATA, Sub and Deep are all held open while the search waits at depth 2.
    EXPECT_EQ(openDescriptors(), before + 3);  // one folder open at each level

    context.close();
    EXPECT_FALSE(context.isOpen());
    EXPECT_EQ(openDescriptors(), before);
    // After close, next() reports the end instead of failing in some other way.
    EXPECT_EQ(context.next(entry), file_status::kFileNotFound);

    // A closed context can be opened again; a destroyed one gives its folders back.
    {
        // other stays open while context is reopened, and is destroyed at the end of the block
        // without close().
        SearchContext other;
        ASSERT_EQ(other.open(drives, "D:\\DATA\\...\\*.*", std::nullopt, 0), kSuccess);
        ASSERT_EQ(other.next(entry), kSuccess);
        ASSERT_EQ(context.open(drives, "D:\\DATA\\*.TXT", std::nullopt, 0), kSuccess);
        ASSERT_EQ(context.next(entry), kSuccess);
        EXPECT_EQ(entry.fullName, "D:\\DATA\\a.txt");
        EXPECT_EQ(entry.metadata.size, 3u);
    }
    context.close();
    // This count confirms that destroying other gave its descriptors back as well.
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(DirectorySearchTest, FindFirstEntryIncludesHiddenFiles) {
    SearchEntry entry;
    // findFirstEntry finds the hidden file without any flag, matches it without case, and returns
    // its host spelling.
    ASSERT_EQ(findFirstEntry(drives, "D:\\DATA\\.H.TXT", entry), kSuccess);
    EXPECT_EQ(entry.fullName, "D:\\DATA\\.h.txt");
    EXPECT_TRUE(entry.metadata.hidden);
    ASSERT_EQ(findFirstEntry(drives, "D:\\DATA\\SUB", entry), kSuccess);
    EXPECT_TRUE(entry.metadata.directory);
    EXPECT_EQ(findFirstEntry(drives, "D:\\DATA\\NONE", entry), file_status::kFileNotFound);
}

}  // namespace
}  // namespace kov
