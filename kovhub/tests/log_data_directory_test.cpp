/*
 * Checks how a DataDirectory built from a configured path string forms file names and its
 * current-directory form, maps DOS-style names to host paths through a DriveTable, is read from
 * settings and is entered as the process's working directory. Most tests are tables that pair an
 * input value with the results expected for it. Host paths go through a DriveTable in which C:
 * stands for the host root unless it is remapped. The last test changes the working directory and
 * puts the old one back at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/tests/map_settings.h"
#include "kovhub/log/data_directory.h"
#include "log_test_support.h"

namespace kov::hub {
namespace {

using FakeSettings = kov::testing::MapSettings;

// The cases show two rules. fileName adds a backslash only when the value does not already end in
// a slash or backslash, so "/srv/kov" gives "/srv/kov\\KOVUAF.WIN". currentDirectory drops one
// trailing separator unless that separator is the whole root, so "C:\\KOV\\\\" keeps one backslash
// and "C:\\" stays as it is. An empty value leaves the bare file name.
TEST(DataDirectory, FileNamesAndCurrentDirectory) {
    struct Case {
        const char* value;
        const char* accountFile;
        const char* currentDirectory;
    };
    const Case cases[] = {
        {"C:\\KOV\\", "C:\\KOV\\KOVUAF.WIN", "C:\\KOV"},   // the trailing backslash is not doubled
        {"C:\\KOV", "C:\\KOV\\KOVUAF.WIN", "C:\\KOV"},
        {"", "KOVUAF.WIN", ""},                           // no value: the current directory
        {"/srv/kov/", "/srv/kov/KOVUAF.WIN", "/srv/kov"},  // a host directory
        {"/srv/kov", "/srv/kov\\KOVUAF.WIN", "/srv/kov"},
        {"C:\\", "C:\\KOVUAF.WIN", "C:\\"},                // a root keeps its separator
        {"\\", "\\KOVUAF.WIN", "\\"},
        {"C:\\KOV\\\\", "C:\\KOV\\\\KOVUAF.WIN", "C:\\KOV\\"},  // only one separator goes
    };
    for (const Case& c : cases) {
        DataDirectory directory(c.value);
        EXPECT_EQ(directory.fileName("KOVUAF.WIN"), c.accountFile) << c.value;
        EXPECT_EQ(directory.currentDirectory(), c.currentDirectory) << c.value;
    }
}

// D: is mapped to a fresh temporary folder that holds "Kov". Names under D: therefore show that
// each folder is matched, without regard to case, against what exists on disk.
TEST(DataDirectory, HostPathsGoThroughTheDriveTable) {
    testing::TemporaryDirectory temporary;
    std::filesystem::create_directory(temporary.path() / "Kov");
    const std::string root = temporary.path().string();
    // Relative names resolve against the working directory at the time of the call, so it is
    // captured for the expected value.
    const std::string cwd = std::filesystem::current_path().string();
    DriveTable drives;
    // Every D: case depends on this mapping, so a failure stops the test rather than cascading.
    ASSERT_TRUE(drives.map('D', root));
    struct Case {
        std::string name;
        std::string hostPath;
    };
    const Case cases[] = {
        {"C:\\KOV\\KOVUAF.WIN", "/KOV/KOVUAF.WIN"},         // C: is the root by default
        {"D:\\KOV\\KOVUAF.WIN", root + "/Kov/KOVUAF.WIN"},  // a folder matched without case
        {root + "\\kov\\Event.Log", root + "/Kov/Event.Log"},  // a host path, either separator
        {"KovNet.cfg", cwd + "/KovNet.cfg"},                    // no value: the current directory
        {"E:\\KOV", ""},                                        // a drive that is not mapped
        {"1:\\x", ""},                                          // not a drive letter
    };
    for (const Case& c : cases) EXPECT_EQ(hostPathOf(c.name, drives), c.hostPath) << c.name;
    // hostFileName joins the name to the value and then resolves the result: "D:\\KOV\\" plus
    // "KovNet.cfg" becomes root + "/Kov/KovNet.cfg".
    EXPECT_EQ(DataDirectory("D:\\KOV\\").hostFileName("KovNet.cfg", drives), root + "/Kov/KovNet.cfg");
}

// readDataDirectory takes only the "Path" value, so the unrelated "Other" key has no effect. With
// nothing stored, the value is empty.
TEST(DataDirectory, ReadsThePathValue) {
    FakeSettings settings;
    EXPECT_EQ(readDataDirectory(settings).value(), "");
    settings.values["Path"] = "C:\\KOV\\";
    settings.values["Other"] = "D:\\";
    // With no drive table given, C: resolves to the host root, so "C:\\KOV\\" maps to "/KOV/".
    EXPECT_EQ(readDataDirectory(settings).hostFileName("KovNet.cfg"), "/KOV/KovNet.cfg");
}

// enterDataDirectory returns 0 on success and a non-zero value when the folder is missing or its
// drive is unmapped. An empty value leaves the working directory where it is.
TEST(DataDirectory, EnteringMakesTheDirectoryCurrent) {
    const std::filesystem::path before = std::filesystem::current_path();
    testing::TemporaryDirectory temporary;
    std::filesystem::create_directory(temporary.path() / "kov");
    const std::string value = (temporary.path() / "kov").string() + "\\";
    EXPECT_EQ(enterDataDirectory(DataDirectory(value)), 0);
    // The canonical form is compared because the working directory is reported with symbolic links
    // resolved.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(temporary.path() / "kov"));
    EXPECT_EQ(enterDataDirectory(DataDirectory()), 0);  // no value: stays
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(temporary.path() / "kov"));
    EXPECT_NE(enterDataDirectory(DataDirectory((temporary.path() / "absent").string())), 0);
    EXPECT_NE(enterDataDirectory(DataDirectory("E:\\KOV\\")), 0);  // drive not mapped
    // The old directory is restored before the temporary folder is removed, so later tests do not
    // start inside a deleted directory.
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace kov::hub
