#include "common/kov_names.h"

#include <gtest/gtest.h>

#include <string>

namespace kov {
namespace {

struct SplitCase {
    const char* text;
    const char* node;
    const char* device;
    const char* directory;
    const char* name;
    const char* type;
};

TEST(SplitName, FindsEachComponent) {
    const SplitCase cases[] = {
        {"NODE::C:\\DATA\\REPORT.TXT", "NODE", "C", "\\DATA", "REPORT", "TXT"},
        {"NODE\\\\C:\\DATA\\REPORT.TXT", "NODE", "C", "\\DATA", "REPORT", "TXT"},
        {"REPORT", "", "", "", "REPORT", ""},
        {"C:\\", "", "C", "", "", ""},  // the root alone reads as no directory
        {"C:\\README", "", "C", "", "README", ""},
        {"C:DATA\\X.TXT", "", "C", "DATA", "X", "TXT"},
        {"*.*", "", "", "", "*", "*"},
        {"C:\\A.B.C", "", "C", "", "A", "B.C"},
        // A dot in a directory is not the file's type.
        {"C:\\MY.DIR\\REPORT", "", "C", "\\MY.DIR", "REPORT", ""},
        // A "/" met before any "\" leaves the directory empty.
        {"C:\\DIR\\X.TXT/QUAL", "", "C", "", "X", "TXT/QUAL"},
        {"\\DATA\\.LOGIN", "", "", "\\DATA", "", "LOGIN"},
        {"", "", "", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        NameParts parts = splitName(c.text);
        EXPECT_EQ(parts.node, c.node);
        EXPECT_EQ(parts.device, c.device);
        EXPECT_EQ(parts.directory, c.directory);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.type, c.type);
    }
}

struct MergeCase {
    const char* name;
    const char* defaultName;
    const char* merged;
};

TEST(MergeNames, TakesEachMissingComponentFromTheDefault) {
    const MergeCase cases[] = {
        {"REPORT", "C:\\DATA\\*.TXT", "C:\\DATA\\REPORT.TXT"},
        {"D:X.DAT", "C:\\DATA\\*.TXT", "D:\\DATA\\X.DAT"},
        {"NODE::REPORT", "C:\\DATA\\*.TXT", "NODE::C:\\DATA\\REPORT.TXT"},
        {"NODE\\\\REPORT", "C:\\DATA\\*.*", "NODE::C:\\DATA\\REPORT.*"},
        {"\\OTHER\\", "C:\\DATA\\*.TXT", "C:\\OTHER\\*.TXT"},
        // "\...\" stripped to "\" leaves the default's directory in place.
        {"\\*.TXT", "C:\\HOME\\*.*", "C:\\HOME\\*.TXT"},
        {"*.LIS", "", "*.LIS"},
        // No type in either: no trailing dot; a type without a name keeps its dot.
        {"REPORT", "C:\\DATA\\", "C:\\DATA\\REPORT"},
        {".LOGIN", "C:\\HOME\\", "C:\\HOME\\.LOGIN"},
        {"", "", ""},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with " + c.defaultName);
        EXPECT_EQ(mergeNames(c.name, c.defaultName, kMergeRoom), c.merged);
    }
}

TEST(MergeNames, CutsComponentsToTheirLimits) {
    std::string longNode(30, 'N');
    std::string longName(50, 'A');
    std::string merged = mergeNames(longNode + "::" + longName + "." + longName, "", kMergeRoom);
    EXPECT_EQ(merged, std::string(20, 'N') + "::" + std::string(40, 'A') + "." + std::string(40, 'A'));
}

TEST(MergeNames, LeavesOutComponentsThatDoNotFitTheRoomLeft) {
    // A 280-byte directory fits 300 bytes; the name and type after it then
    // fit only as far as the room allows, each whole or not at all.
    std::string directory = "C:\\" + std::string(276, 'D') + "\\";  // 280 bytes with "C:"
    std::string name(15, 'N');
    std::string merged = mergeNames(name + ".TYPE", directory + "X.Y", kChannelMergeRoom);
    EXPECT_EQ(merged, directory + name + ".TYPE");

    merged = mergeNames(std::string(19, 'N') + ".TYPE", directory, kChannelMergeRoom);
    EXPECT_EQ(merged, directory + std::string(19, 'N'));  // ".TYPE" would make 304

    merged = mergeNames(std::string(25, 'N') + ".T", directory, kChannelMergeRoom);
    EXPECT_EQ(merged, directory + ".T");  // the name does not fit, the type still does

    // A directory longer than the room is left out; the 400 cut applies first.
    std::string huge = "\\" + std::string(500, 'D') + "\\";
    EXPECT_EQ(mergeNames(std::string("C:") + huge + "F.T", "", kChannelMergeRoom), "C:F.T");
    EXPECT_EQ(mergeNames(huge + "F.T", "", 410), std::string("\\") + std::string(399, 'D') + "\\F.T");
}

}  // namespace
}  // namespace kov
