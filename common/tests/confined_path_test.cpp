/*
 * Tests that names on a mapped drive reach host files only through links whose targets stay inside
 * the drive's folder. The fixture builds an "outside" folder beside a "drive" folder mapped as D,
 * then adds links that lead out, stay in, loop or dangle. resolve() runs resolveConfined and trims
 * the tree's path from the result, so expectations read as paths under the tree. Other tests check
 * that reserved files are refused under any spelling or alias, and that openBeneath opens within
 * the folder the walk found.
 */
#include "common/confined_path.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include "common/tests/temp_folder.h"

namespace kov {
namespace {

class ConfinedPathTest : public ::testing::Test {
protected:
    ConfinedPathTest() {
        tree.file("outside/secret", "x");
        tree.file("drive/sub/file", "y");
        tree.folder("drive/data");
        drives.map('D', tree.at("drive"));
        // A relative target is read from the link's own folder, so "../outside" placed in drive
        // reaches the sibling folder outside the drive.
        link("../outside", "drive/UP");                 // relative, leads out
        link(tree.at("outside"), "drive/ABSOUT");      // absolute, leads out
        link(tree.at("drive/sub"), "drive/ABSIN");     // absolute, stays inside
        link("sub/../sub/file", "drive/REL");          // relative, stays inside
        // From drive/sub, two ".." steps climb past the drive's folder into the tree, so this
        // relative link also leads out.
        link("../../outside/secret", "drive/sub/DEEPUP");
        // LOOP1 and LOOP2 name each other, so following either one never reaches a file.
        link("LOOP2", "drive/LOOP1");
        link("LOOP1", "drive/LOOP2");
        // The target does not exist, but its folder is outside the drive.
        link("../outside/new", "drive/DANGLING");
    }
    void link(const std::string& target, const std::string& at) {
        // An ASSERT in a void helper returns only from link(); the fixture goes on building and
        // the failure is recorded against the test.
        ASSERT_EQ(::symlink(target.c_str(), tree.at(at).c_str()), 0) << at;
    }
    // The host path a name resolves to, or "error".
    std::string resolve(std::string_view name, LastLink last = LastLink::Follow, const ReservedFiles* reserved = nullptr) {
        ConfinedName out;
        // Every error kind other than None becomes "error", so the cases below do not tell kinds
        // apart.
        if (resolveConfined(drives, name, last, out, reserved) != FileErrorKind::None) return "error";
        return out.hostPath.substr(tree.path().size());
    }

    kov::testing::TempFolder tree;
    DriveTable drives;
};

TEST_F(ConfinedPathTest, LinksInsideWorkAndLinksOutAreRefused) {
    struct Case {
        const char* name;
        LastLink last;
        const char* expected;
    };
    const Case cases[] = {
        {"D:\\sub\\file", LastLink::Follow, "/drive/sub/file"},
        {"D:\\ABSIN\\file", LastLink::Follow, "/drive/sub/file"},
        {"D:\\REL", LastLink::Follow, "/drive/sub/file"},
        {"D:\\UP\\secret", LastLink::Follow, "error"},
        {"D:\\ABSOUT", LastLink::Follow, "error"},
        {"D:\\sub\\DEEPUP", LastLink::Follow, "error"},
        {"D:\\DANGLING", LastLink::Follow, "error"},     // a create through it would land outside
        {"D:\\LOOP1", LastLink::Follow, "error"},
        {"D:\\..\\..\\sub\\file", LastLink::Follow, "/drive/sub/file"},  // ".." stops at the drive
        {"D:\\UP", LastLink::Keep, "/drive/UP"},          // the link itself, for delete and rename
        {"D:\\UP\\secret", LastLink::Keep, "error"},      // but never through it
        {"D:\\missing\\file", LastLink::Follow, "error"},
        {"D:\\sub\\new", LastLink::Follow, "/drive/sub/new"},
    };
    // The last two cases differ: a missing folder fails, but a missing last component in an
    // existing folder resolves, so a new file can be named there.
    for (const Case& c : cases) EXPECT_EQ(resolve(c.name, c.last), c.expected) << c.name;
}

TEST_F(ConfinedPathTest, ReservedFilesAreRefusedByAnyName) {
    tree.file("drive/data/KOVUAF.WIN", "accounts");
    link("data/KOVUAF.WIN", "drive/ALIAS");
    ReservedFiles reserved;
    // The reserved set is one folder plus names. The refused cases show that matching ignores
    // case, follows links, passes through "..", and covers a reserved name followed by a further
    // dot suffix.
    ASSERT_TRUE(reserved.reserve(tree.at("drive/data"), {"KOVUAF.WIN", "Event.Log"}));
    for (const char* name : {"D:\\data\\KOVUAF.WIN", "D:\\data\\kovuaf.win", "D:\\ALIAS", "D:\\data\\Event.Log.A1b2C3",
                             "D:\\sub\\..\\data\\EVENT.LOG"})
        EXPECT_EQ(resolve(name, LastLink::Follow, &reserved), "error") << name;
    // Only names in the reserved folder count: a longer name, another name, or the same name in
    // sub all resolve.
    for (const char* name : {"D:\\data\\KOVUAF.WINX", "D:\\data\\OTHER", "D:\\sub\\KOVUAF.WIN"})
        EXPECT_NE(resolve(name, LastLink::Follow, &reserved), "error") << name;
}

TEST_F(ConfinedPathTest, OperationsUseTheResolvedFolder) {
    ConfinedName name;
    ASSERT_EQ(resolveConfined(drives, "D:\\ABSIN\\file", LastLink::Follow, name), FileErrorKind::None);
    // The link is swapped for one that leads out after the walk: the open
    // still names the file in the folder the walk found.
    ASSERT_EQ(::unlink(tree.at("drive/ABSIN").c_str()), 0);
    link(tree.at("outside"), "drive/ABSIN");
    // openBeneath is given the resolved name, not the text, and reads 'y', the byte in
    // drive/sub/file. The swapped link now points at outside/secret, which holds 'x'.
    UniqueFd file(openBeneath(name, O_RDONLY));
    ASSERT_TRUE(file);
    char byte = 0;
    EXPECT_EQ(::read(file.get(), &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
}

}  // namespace
}  // namespace kov
