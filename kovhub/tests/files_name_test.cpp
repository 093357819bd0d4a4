// Operations on names: delete, rename, create directory levels and the
// default directory, and names that try to leave their drive.
#include <unistd.h>

#include <filesystem>

#include "common/file_status.h"
#include "kovhub/tests/files_fixture.h"

namespace kov::hub::testing {
namespace {

using namespace file_status;

class NamesTest : public FilesTest {
protected:
    Status remove(std::string_view name, std::uint32_t modifier = 0) {
        Request request(FunctionCode::Delete, modifier);
        request.text(1, name);
        return perform(request);
    }
    Status rename(std::string_view from, std::string_view to) {
        Request request(FunctionCode::Rename);
        request.text(1, from).text(3, to);
        return perform(request);
    }
    Status makeDirectory(std::string_view name, std::optional<std::string_view> defaultName = std::nullopt) {
        Request request(FunctionCode::CreateDirectory);
        request.text(1, name);
        if (defaultName) request.text(2, *defaultName);
        return perform(request);
    }
    Status changeDirectory(std::string_view path) {
        Request request(FunctionCode::SetDefaultDirectory);
        std::array<std::uint8_t, 80> bytes{};
        std::copy_n(path.begin(), std::min(path.size(), bytes.size()), bytes.begin());
        for (std::size_t i = 0; i < 20; ++i) request.word(i + 1, net::loadWord(bytes.data() + 4 * i));
        return perform(request);
    }
};

TEST_F(NamesTest, DeleteFilesAndDirectories) {
    root.file("GONE.TXT");
    root.file("FULL/KEEP.TXT");
    root.folder("EMPTY");
    struct Case {
        const char* name;
        std::uint32_t modifier;
        Status status;
    } cases[] = {
        {"gone.txt", 0, kSuccess},
        {"GONE.TXT", 0, kCannotDelete},        // already gone
        {"EMPTY", 0, kCannotDelete},           // a directory is no file
        {"FULL", 0x08, kFileNotFound},         // not empty
        {"EMPTY", 0x08, kSuccess},
        {"C:\\", 0x08, kCannotRemoveDirectory},  // never the drive itself
    };
    for (const Case& c : cases) EXPECT_EQ(remove(c.name, c.modifier), c.status) << c.name;
    EXPECT_FALSE(exists("GONE.TXT"));
    EXPECT_FALSE(exists("EMPTY"));
    EXPECT_TRUE(exists("FULL/KEEP.TXT"));
    ASSERT_FALSE(events.lines.empty());
    EXPECT_EQ(events.lines.front().text, "Delete file gone.txt((null))");
}

TEST_F(NamesTest, RenameReplacesAnExistingFile) {
    root.file("OLD.TXT", "new content");
    root.file("TARGET.TXT", "old content");
    ASSERT_EQ(rename("OLD.TXT", "C:\\TARGET.TXT"), kSuccess);
    EXPECT_FALSE(exists("OLD.TXT"));
    EXPECT_EQ(fileContent("TARGET.TXT"), "new content");
    EXPECT_EQ(events.lines.back().text, "Rename OLD.TXT((null)) to C:\\TARGET.TXT");
}

TEST_F(NamesTest, RenameThatCannotHappenLosesNothing) {
    root.file("A.TXT", "a");
    root.file("FULL/KEEP.TXT", "k");
    root.file("PRECIOUS.TXT", "p");
    // The new name cannot be deleted (a directory that is not empty).
    EXPECT_EQ(rename("A.TXT", "FULL"), kRenameImpossible);
    EXPECT_EQ(fileContent("A.TXT"), "a");
    // The old name is missing: the file of the new name stays.
    EXPECT_EQ(rename("MISSING.TXT", "PRECIOUS.TXT"), kRenameImpossible);
    EXPECT_EQ(fileContent("PRECIOUS.TXT"), "p");
    // A file renamed onto its own name (in another case) is kept.
    EXPECT_EQ(rename("A.TXT", "a.txt"), kSuccess);
    EXPECT_EQ(fileContent("A.TXT"), "a");
}

TEST_F(NamesTest, RenameWithADefaultForTheOldNameOnly) {
    root.file("DATA/REPORT.TXT", "r");
    Request request(FunctionCode::Rename);
    request.text(1, "REPORT").text(2, "C:\\DATA\\*.TXT").text(3, "C:\\DATA\\FINAL.TXT");
    ASSERT_EQ(perform(request), kSuccess);
    EXPECT_EQ(fileContent("DATA/FINAL.TXT"), "r");
}

TEST_F(NamesTest, CreateDirectoryMakesEveryLevel) {
    ASSERT_EQ(makeDirectory("C:\\A\\B\\C\\X.DAT"), kSuccess);
    EXPECT_TRUE(std::filesystem::is_directory(root.at("A/B/C")));
    EXPECT_FALSE(exists("A/B/C/X.DAT"));
    EXPECT_EQ(makeDirectory("C:\\A\\B\\D\\"), kSuccess);  // some levels exist already
    EXPECT_TRUE(std::filesystem::is_directory(root.at("A/B/D")));
    // A relative name creates its first level too.
    EXPECT_EQ(makeDirectory("R\\S\\X.DAT"), kSuccess);
    EXPECT_TRUE(std::filesystem::is_directory(root.at("R/S")));
    EXPECT_EQ(makeDirectory("NEW", "C:\\M\\N\\*.*"), kSuccess);
    EXPECT_TRUE(std::filesystem::is_directory(root.at("M/N")));

    root.file("PLAIN");
    EXPECT_EQ(makeDirectory("C:\\PLAIN\\SUB\\X.DAT"), kCannotCreateDirectory);
    EXPECT_EQ(makeDirectory("NODE::C:\\Q\\X.DAT"), kCannotCreateDirectory);
}

// ".." at the root of a drive stays at the root: no name leaves the folder
// its drive maps to.
TEST_F(NamesTest, NamesStayInsideTheirDrive) {
    const std::string outside = std::filesystem::path(root.path()).parent_path().string();
    const std::string escape = std::filesystem::path(root.path()).filename().string() + "-ESCAPE.TXT";
    ASSERT_EQ(create(1, "C:\\..\\..\\" + escape), kSuccess);
    EXPECT_TRUE(exists(escape));
    EXPECT_FALSE(std::filesystem::exists(outside + "/" + escape));
    EXPECT_EQ(makeDirectory("\\..\\OUT\\X.DAT"), kSuccess);
    EXPECT_TRUE(exists("OUT"));
    EXPECT_EQ(changeDirectory("C:\\..\\.."), kSuccess);
    EXPECT_EQ(std::filesystem::current_path().string(), root.path());
}

// The data directory may lie outside every drive; relative names must not
// reach it (nor anything else no drive maps) while it is the current directory.
TEST_F(NamesTest, RelativeNamesOutsideEveryDriveAreRefused) {
    kov::testing::TempFolder outside;
    outside.file("KOVUAF.WIN", "accounts");
    root.file("INSIDE.TXT", "in");
    std::filesystem::current_path(outside.path());

    EXPECT_EQ(open(1, "KOVUAF.WIN"), kBadPath);
    EXPECT_EQ(create(1, "NEW.TXT"), kBadPath);
    EXPECT_EQ(remove("KOVUAF.WIN"), kCannotDelete);
    EXPECT_EQ(rename("KOVUAF.WIN", "C:\\STOLEN.TXT"), kRenameImpossible);
    Request information(FunctionCode::Information);
    information.text(1, "KOVUAF.WIN").output(3, 16).word(4, 16).word(5, 4);
    EXPECT_EQ(perform(information), kBadPath);
    Request search(FunctionCode::OpenSearch);
    search.text(1, "*.*").word(3, 0);
    EXPECT_EQ(perform(search), kBadPath);
    EXPECT_TRUE(std::filesystem::exists(outside.at("KOVUAF.WIN")));
    EXPECT_FALSE(std::filesystem::exists(outside.at("NEW.TXT")));

    // Absolute names and a default directory on a drive work as ever.
    EXPECT_EQ(open(1, "C:\\INSIDE.TXT"), kSuccess);
    EXPECT_EQ(changeDirectory("C:\\"), kSuccess);
    EXPECT_EQ(open(2, "INSIDE.TXT"), kSuccess);
}

TEST_F(NamesTest, DefaultDirectoryFromTheArgumentWords) {
    root.file("SUB/INNER.TXT", "in");
    ASSERT_EQ(changeDirectory("C:\\sub"), kSuccess);
    EXPECT_EQ(std::filesystem::current_path().string(), root.at("SUB"));
    EXPECT_EQ(events.lines.back().text, "CD to C:\\sub");
    EXPECT_EQ(open(1, "INNER.TXT"), kSuccess);  // relative names follow it

    EXPECT_EQ(changeDirectory("C:\\NOWHERE"), kBadPath);
    EXPECT_EQ(changeDirectory("C:\\SUB\\INNER.TXT"), kBadPath);
    // 80 bytes without a NUL: the text is all 80 of them, nothing beyond.
    EXPECT_EQ(changeDirectory(std::string(80, 'Z')), kBadPath);
    EXPECT_EQ(events.lines.back().text, "CD to " + std::string(80, 'Z'));
    EXPECT_EQ(std::filesystem::current_path().string(), root.at("SUB"));
}

}  // namespace
}  // namespace kov::hub::testing
