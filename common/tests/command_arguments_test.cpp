// Arguments that begin with "/": host paths or qualifiers, and "--".
#include "common/command_arguments.h"

#include <gtest/gtest.h>

#include "common/tests/temp_folder.h"

namespace kov {
namespace {

using Kind = CommandArgument::Kind;

class CommandArguments : public ::testing::Test {
protected:
    void SetUp() override {
        folder.file("OLD.TXT");
        folder.folder("sub");
    }
    std::vector<CommandArgument> classify(const std::vector<std::string>& words) const {
        std::vector<std::string_view> views(words.begin(), words.end());
        return classifyCommandArguments(views, drives);
    }
    // The drive form the default drive table gives a host path ("/x/y" → "C:\x\y").
    static std::string cForm(const std::string& hostPath) { return *DriveTable().driveForm(hostPath); }

    testing::TempFolder folder;
    DriveTable drives;
};

TEST_F(CommandArguments, HostPathsAndQualifiers) {
    const std::string root = folder.path();
    struct Case {
        std::string argument;
        Kind kind;
        std::string text;  // what the program is given
    } cases[] = {
        {"/etc", Kind::FileSpecification, "C:\\etc"},                       // an existing folder
        {root, Kind::FileSpecification, cForm(root)},                      // the same, made here
        {root + "/", Kind::FileSpecification, cForm(root)},                // with a closing "/"
        {root + "/OLD.TXT", Kind::FileSpecification, cForm(root) + "\\OLD.TXT"},  // an existing file
        {root + "/new.txt", Kind::FileSpecification, cForm(root) + "\\new.txt"},  // missing file, folder there
        {root + "/*.TXT", Kind::FileSpecification, cForm(root) + "\\*.TXT"},      // a wildcard in a folder
        {root + "/.../*.TXT", Kind::FileSpecification, cForm(root) + "\\...\\*.TXT"},  // a subtree
        {root + "/sub/.../x", Kind::FileSpecification, cForm(root) + "\\sub\\...\\x"},
        {root + "/gone/new.txt", Kind::Qualifier, root + "/gone/new.txt"},  // its folder is missing
        {"/B", Kind::Qualifier, "/B"},                                     // the root is no folder for this
        {"/SORT=(NAME)", Kind::Qualifier, "/SORT=(NAME)"},
        {"/.../*.TXT", Kind::Qualifier, "/.../*.TXT"},                     // a subtree of the root
        {"/OUTPUT=" + root + "/x.lst", Kind::Qualifier, "/OUTPUT=" + root + "/x.lst"},
        {"*.TXT", Kind::FileSpecification, "*.TXT"},                       // no "/": left alone
        {"DATA\\...\\*.TXT", Kind::FileSpecification, "DATA\\...\\*.TXT"},
    };
    for (const Case& c : cases) {
        std::vector<CommandArgument> got = classify({c.argument});
        ASSERT_EQ(got.size(), 1u) << c.argument;
        EXPECT_EQ(got[0], (CommandArgument{c.kind, c.text})) << c.argument;
    }
}

TEST_F(CommandArguments, DoubleDashEndsTheQualifiers) {
    std::vector<CommandArgument> got = classify({"/B", "--", "/B", "/SORT", "--", "*.TXT"});
    std::vector<CommandArgument> expected = {
        {Kind::Qualifier, "/B"},
        {Kind::FileSpecification, "C:\\B"},  // named as a host path, missing or not
        {Kind::FileSpecification, "C:\\SORT"},
        {Kind::FileSpecification, "--"},     // only the first one ends the qualifiers
        {Kind::FileSpecification, "*.TXT"},
    };
    EXPECT_EQ(got, expected);
}

TEST_F(CommandArguments, HostPathsTakeTheDriveThatHoldsThem) {
    ASSERT_TRUE(drives.map('D', folder.path()));
    std::vector<CommandArgument> got = classify({folder.at("sub"), folder.at("sub/new.txt")});
    EXPECT_EQ(got[0].text, "D:\\sub");
    EXPECT_EQ(got[1].text, "D:\\sub\\new.txt");
}

}  // namespace
}  // namespace kov
