// Directory searches through the search contexts of a connection.
#include "common/file_status.h"
#include "kovhub/tests/files_fixture.h"

namespace kov::hub::testing {
namespace {

using namespace file_status;

class SearchTest : public FilesTest {
protected:
    // The tree holds two plain files, a name starting with a dot, and a subdirectory with a
    // further level beneath it, so flags and the subtree mark each have something to include or
    // leave out.
    SearchTest() {
        root.file("DATA/A.TXT");
        root.file("DATA/B.DAT");
        root.file("DATA/.HIDDEN.TXT");
        root.file("DATA/SUB/C.TXT");
        root.file("DATA/SUB/DEEP/D.TXT");
    }

    // Flags travel as the request's modifier, and the context number as word 3.
    Status openSearch(std::string_view path, std::uint32_t flags, std::uint32_t context = 0) {
        Request request(FunctionCode::OpenSearch, flags);
        request.text(1, path).word(3, context);
        return perform(request);
    }
    // Every name the context returns until it ends.
    std::vector<std::string> names(std::uint32_t context = 0) {
        // Each entry uses a new request with a 128-byte name buffer. The loop ends at the first
        // status that is not success, so a context that is closed, exhausted or refused yields an
        // empty list.
        std::vector<std::string> found;
        for (;;) {
            Request request(FunctionCode::NextSearchEntry);
            request.output(1, 128).word(2, 128).output(3, 16).word(4, 16).word(5, 10).word(6, context);
            if (perform(request) != kSuccess) return found;
            found.push_back(request.outText(1));
        }
    }
};

TEST_F(SearchTest, RecursiveSearchReturnsMatchingFilesOfEveryLevel) {
    // "\\...\\" searches every level below DATA. .HIDDEN.TXT is left out with flags 0.
    ASSERT_EQ(openSearch("C:\\DATA\\...\\*.TXT", 0), kSuccess);
    EXPECT_EQ(names(), (std::vector<std::string>{"C:\\DATA\\A.TXT", "C:\\DATA\\SUB\\C.TXT",
                                                 "C:\\DATA\\SUB\\DEEP\\D.TXT"}));
}

TEST_F(SearchTest, SearchFlagsSelectEntries) {
    struct Case {
        std::uint32_t flags;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"C:\\DATA\\.", "C:\\DATA\\..", "C:\\DATA\\A.TXT", "C:\\DATA\\B.DAT", "C:\\DATA\\SUB"}},
        {0x40, {"C:\\DATA\\.", "C:\\DATA\\..", "C:\\DATA\\SUB"}},  // directories only
        {0x100, {"C:\\DATA\\A.TXT", "C:\\DATA\\B.DAT"}},           // files only
        {0x102, {"C:\\DATA\\.HIDDEN.TXT", "C:\\DATA\\A.TXT", "C:\\DATA\\B.DAT"}},
    };
    for (const Case& c : cases) {
        // Context 19 is reopened for each case after names() has run it to its end.
        ASSERT_EQ(openSearch("C:\\DATA\\*.*", c.flags, 19), kSuccess);
        EXPECT_EQ(names(19), c.expected) << c.flags;
    }
}

TEST_F(SearchTest, ContextNumbersAndEnds) {
    // Context 20 is refused, both at open and at the next-entry call, while 19 above is accepted.
    // A pattern with no match fails at open.
    EXPECT_EQ(openSearch("C:\\DATA\\*.*", 0, 20), kBadSearchContext);
    EXPECT_EQ(openSearch("C:\\DATA\\*.XYZ", 0, 1), kFileNotFound);
    Request next(FunctionCode::NextSearchEntry);
    next.output(1, 64).word(2, 64).word(6, 20);
    EXPECT_EQ(perform(next), kBadSearchContext);

    ASSERT_EQ(openSearch("C:\\DATA\\*.TXT", 0, 2), kSuccess);
    Request close(FunctionCode::CloseSearch);
    close.word(1, 2);
    EXPECT_EQ(perform(close), kSuccess);
    EXPECT_TRUE(names(2).empty());
    // After CloseSearch, context 2 returns nothing until reopened. Reopened, *.TXT finds only
    // A.TXT because the hidden name is left out.
    EXPECT_EQ(openSearch("C:\\DATA\\*.TXT", 0, 2), kSuccess);  // a closed context is reused
    EXPECT_EQ(names(2).size(), 1u);
}

TEST_F(SearchTest, EntryNamesAreCutToTheSizeAskedFor) {
    ASSERT_EQ(openSearch("C:\\DATA\\A.TXT", 0), kSuccess);
    Request next(FunctionCode::NextSearchEntry);
    // The size word is 6 in a 64-byte buffer. "C:\DA" is 5 bytes plus its NUL, so byte 6 keeps the
    // fill.
    next.output(1, 64).word(2, 6).word(6, 0);
    ASSERT_EQ(perform(next), kSuccess);
    EXPECT_EQ(next.outText(1), "C:\\DA");
    EXPECT_EQ(next.out(1)[6], 0xEE);
}

// A relative name while the current directory holds a drive's folder but
// lies outside every drive: the subtree mark "\\...\\" must not hide a ".."
// that leads out of the drive.
TEST_F(SearchTest, SubtreeMarkDoesNotLeadOutOfTheDrive) {
    kov::testing::TempFolder outside;
    outside.file("SECRET.TXT", "not served");
    // C: is remapped to outside/DRIVE, and the current directory becomes outside, which holds the
    // drive's folder but is itself in no drive.
    ASSERT_TRUE(drives.map('C', outside.folder("DRIVE")));
    std::filesystem::current_path(outside.path());

    // Through the subtree mark, ".." would climb from DRIVE to outside, where SECRET.TXT lies. The
    // open is refused and the context yields nothing.
    EXPECT_EQ(openSearch("DRIVE\\...\\..\\*.TXT", 0), kBadPath);
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(openSearch("DRIVE\\...\\*.*", 0), kSuccess);  // the drive itself is searched as ever
}

}  // namespace
}  // namespace kov::hub::testing
