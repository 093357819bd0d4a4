/*
 * Tests DriveTable, which maps drive letters to absolute host folders, and
 * resolveFileSpecification, which turns a drive-letter name into a HostPath. Letter C starts out
 * mapped to "/". driveForm goes the other way, picking the mapped folder with the longest match.
 * Resolution matches each component exactly first and then without case. It keeps missing names as
 * written and records whether their folder was found.
 */
#include "common/host_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/drive_table.h"
#include "temp_folder.h"

namespace kov {
namespace {

using testing::TempFolder;

TEST(DriveTable, DefaultsToCAsTheRootAndRefusesBadMappings) {
    DriveTable drives;
    // Drive letters are accepted in either case.
    ASSERT_NE(drives.folderOf('c'), nullptr);
    EXPECT_EQ(*drives.folderOf('C'), "/");
    EXPECT_EQ(drives.folderOf('D'), nullptr);
    // A non-letter drive and a relative folder are both refused.
    EXPECT_FALSE(drives.map('1', "/tmp"));
    EXPECT_FALSE(drives.map('D', "relative/folder"));
    EXPECT_TRUE(drives.map('d', "/srv/data/"));
    // The closing "/" of the mapped folder is dropped.
    EXPECT_EQ(*drives.folderOf('D'), "/srv/data");
    drives.unmap('D');
    EXPECT_EQ(drives.folderOf('D'), nullptr);
}

TEST(DriveTable, DriveFormPicksTheLongestFolder) {
    DriveTable drives;
    drives.map('D', "/srv/data");
    drives.map('E', "/srv/data/archive");
    struct Case {
        const char* host;
        const char* form;
    } cases[] = {
        {"/etc/hostname", "C:\\etc\\hostname"},
        {"/", "C:\\"},
        {"/srv/data", "D:\\"},
        {"/srv/data/REPORT.TXT", "D:\\REPORT.TXT"},
        {"/srv/database/x", "C:\\srv\\database\\x"},  // a folder holds only whole components
        {"/srv/data/archive/2020//old/", "E:\\2020\\old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // Worked case: E's "/srv/data/archive" beats D's "/srv/data", so
        // "/srv/data/archive/2020//old/" becomes "E:\2020\old", with the doubled and closing "/"
        // gone.
        EXPECT_EQ(drives.driveForm(c.host).value_or("(none)"), c.form);
    }
    EXPECT_FALSE(drives.driveForm("relative/name").has_value());
    drives.unmap('C');
    // With C unmapped, no folder holds "/etc", so it has no drive form.
    EXPECT_FALSE(drives.driveForm("/etc").has_value());
}

class ResolveTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.file("Data/Report.txt", "x");
        tree.file("Data/Sub/deep.dat");
        tree.file("Both/readme");
        // Two names that differ only in case test exact matching before matching without case.
        tree.file("Both/README");
        drives.map('D', tree.path());
    }

    // The host path ("~" for the tree), marked "(no parent)" when the folder
    // that should hold it is missing, or "error" when it cannot be resolved.
    std::string resolve(std::string_view name) {
        HostPath host;
        if (resolveFileSpecification(drives, name, host) != FileErrorKind::None) return "error";
        std::string relative = host.path;
        // The tree's prefix is replaced with "~" so expectations do not depend on where the temp
        // folder lives.
        if (relative.starts_with(tree.path())) relative = std::string("~") + relative.substr(tree.path().size());
        return host.parentFound ? relative : relative + " (no parent)";
    }

    TempFolder tree;
    DriveTable drives;
};

TEST_F(ResolveTest, MatchesComponentsExactlyFirstThenWithoutCase) {
    struct Case {
        const char* name;
        const char* host;
    } cases[] = {
        {"D:\\Data\\Report.txt", "~/Data/Report.txt"},
        {"D:\\DATA\\REPORT.TXT", "~/Data/Report.txt"},
        {"d:/data/sub/DEEP.DAT", "~/Data/Sub/deep.dat"},
        {"D:DATA\\report.txt", "~/Data/Report.txt"},  // a drive without "\" starts at its folder too
        {"D:\\BOTH\\readme", "~/Both/readme"},         // the exact name wins
        {"D:\\BOTH\\Readme", "~/Both/README"},         // else the first in byte order
        {"D:\\Data\\NEW.TXT", "~/Data/NEW.TXT"},       // missing: kept as written
        {"D:\\NoSuch\\NEW.TXT", "~/NoSuch/NEW.TXT (no parent)"},
        {"D:\\Data\\.\\Sub\\..\\Report.txt", "~/Data/Report.txt"},
        {"D:\\..\\..\\Data", "~/Data"},  // ".." stops at the drive's folder
        {"D:\\", "~"},
        {"C:\\", "/"},
        {"NODE::D:\\Data", "error"},
        {"\\\\server\\share", "error"},
        {"Q:\\Data", "error"},        // not mapped
        {"SYS$DISK:\\Data", "error"},  // a device that is no drive letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolve(c.name), c.host);
    }
    // An embedded NUL in the name makes resolution fail.
    EXPECT_EQ(resolve(std::string_view("D:\\Da\0ta", 8)), "error");
    // One byte over kMaxSpecificationLength is refused.
    EXPECT_EQ(resolve(std::string(kMaxSpecificationLength + 1, 'A')), "error");
}

TEST_F(ResolveTest, DriveRootAndMissingParentKinds) {
    HostPath host;
    ASSERT_EQ(resolveFileSpecification(drives, "D:", host), FileErrorKind::None);
    EXPECT_TRUE(host.driveRoot);
    ASSERT_EQ(resolveFileSpecification(drives, "D:\\Data\\..", host), FileErrorKind::None);
    // ".." that climbs back to the drive's folder also marks the result as the drive root.
    EXPECT_TRUE(host.driveRoot);
    ASSERT_EQ(resolveFileSpecification(drives, "D:\\Data", host), FileErrorKind::None);
    EXPECT_FALSE(host.driveRoot);

    ASSERT_EQ(resolveFileSpecification(drives, "D:\\Data\\GONE.TXT", host), FileErrorKind::None);
    // fileErrorKindForPath reads parentFound. ENOENT with the folder present is NotFound, and with
    // the folder missing it is BadPath.
    EXPECT_EQ(fileErrorKindForPath(ENOENT, host), FileErrorKind::NotFound);
    ASSERT_EQ(resolveFileSpecification(drives, "D:\\Gone\\GONE.TXT", host), FileErrorKind::None);
    EXPECT_EQ(fileErrorKindForPath(ENOENT, host), FileErrorKind::BadPath);
    // An errno other than ENOENT maps as usual, whatever parentFound says.
    EXPECT_EQ(fileErrorKindForPath(EACCES, host), FileErrorKind::AccessDenied);
}

TEST_F(ResolveTest, NamesWithoutDriveFollowTheCurrentDirectory) {
    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    // Names without a drive resolve from the process's current directory. All three are resolved
    // while Data is current, and the saved directory is restored before the checks.
    ASSERT_EQ(::chdir(tree.at("Data").c_str()), 0);
    std::string relative = resolve("sub\\DEEP.DAT");
    // ".." climbs to the tree, and "both" finds Both without case.
    std::string parent = resolve("..\\both");
    std::string rooted = resolve("\\");
    ASSERT_EQ(::chdir(saved), 0);
    EXPECT_EQ(relative, "~/Data/Sub/deep.dat");
    EXPECT_EQ(parent, "~/Both");
    EXPECT_EQ(rooted, "/");  // "\" is the current drive's folder
}

}  // namespace
}  // namespace kov
