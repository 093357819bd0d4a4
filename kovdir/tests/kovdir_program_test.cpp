// The built kovdir program run on a temporary tree: output and exit status.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kovdir/tests/lister_test_tree.h"

extern char** environ;

namespace kov::lister {
namespace {

// exitStatus stays -1 when the pipe cannot be made, the spawn fails, or the child does not exit
// normally.
struct ProgramRun {
    int exitStatus = -1;
    std::string output;
};

// Runs a program (the first word, a path) in `folder`, standard input
// empty, TZ=UTC.
ProgramRun runProgram(const std::string& folder, std::vector<std::string> words) {
    // argv points into the strings of words, which is taken by value and outlives the spawn.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The child gets only these two variables, so times print in UTC and nothing else from the
    // test's environment reaches it.
    std::vector<std::string> environment = {"TZ=UTC", "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so any prompt the program makes reads end of file. Both
    // pipe ends are closed in the child once stdout is duplicated.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ProgramRun run;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, got);
    ::close(pipeFds[0]);
    // If the spawn failed there is no child to wait for; the read loop has already ended because
    // every write end is closed.
    if (spawned != 0) return run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ProgramRun runKovdir(const std::string& folder, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {KOVDIR_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return runProgram(folder, std::move(words));
}

class KovdirProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // Sizes 1, 10 and 1000 at one, two and three hours past kMarch10 give a 1,011-byte total.
        // The dot file is left out of the listing.
        tree.file("A.TXT", 1, kMarch10 + 3600);
        tree.file("B.TXT", 10, kMarch10 + 7200);
        tree.file("C.TXT", 1000, kMarch10 + 10800);
        tree.file(".hidden", 5, kMarch10);
    }
    TestTree tree;
};

TEST_F(KovdirProgram, NoArgumentListsTheCurrentDirectory) {
    ProgramRun run = runKovdir(tree.root(), {});
    EXPECT_EQ(run.exitStatus, 0);
    const std::string directory = tree.driveForm();
    // Only the text before the last "Drive C: " is compared, because the free-space figure after
    // it varies.
    EXPECT_EQ(run.output.substr(0, run.output.rfind("Drive C: ")),
              "Directory of " + directory + "\n"
              "\n"
              "A.TXT                   1   10-Mar-2024  1:00\n"
              "B.TXT                  10   10-Mar-2024  2:00\n"
              "C.TXT               1,000   10-Mar-2024  3:00\n"
              "\n" +
              directory + " 3 files and 1,011 bytes.\n");
    EXPECT_NE(run.output.find("\nDrive C: "), std::string::npos);
    EXPECT_TRUE(run.output.ends_with(" free bytes\n") || run.output.ends_with(" free blocks\n"));
}

struct ExitCase {
    std::vector<std::string> arguments;
    int exitStatus;
    const char* output;
};

TEST_F(KovdirProgram, MessagesAndExitStatus) {
    const ExitCase cases[] = {
        {{"/FOO"}, 0x24, "Invalid qualifier: FOO\n"},
        {{"/WIDTH=39"}, 0x0D, "Value for /WIDTH qualifier must be greater than 40.\n"},
        {{"/NOWIDTH=80"}, 0x21, "WIDTH qualifier can not be negated\n"},
        {{"/SINCE=30-FEB-2000"}, 0x01, "Invalid date/time: 30-FEB-2000\n"},
        {{"NOTHING.HERE"}, 0x05, "File does not exist\n"},
        {{"/SORT=COLOUR"}, 0x09, "Invalid sort key: COLOUR\n"},
        {{"A(B"}, 0x1E, "Unmatched parenthesis in filename factoring\n"},
        {{"/B", "/WIDTH=40"}, 0, "A.TXT\nB.TXT\nC.TXT\n"},
    };
    for (const ExitCase& c : cases) {
        ProgramRun run = runKovdir(tree.root(), c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.arguments.front();
        // Output is compared only up to the first "Drive ", leaving out the drive summary.
        EXPECT_EQ(run.output.substr(0, run.output.find("Drive ")), c.output) << c.arguments.front();
    }
}

TEST_F(KovdirProgram, SeveralArgumentsAreOneListAndOutputGoesToTheFile) {
    // /OUTPUT with no value writes the listing to DIRECT.LST in the working folder and leaves
    // standard output empty. The total of A.TXT and C.TXT is 1 + 1000 = 1,001 bytes.
    ProgramRun run = runKovdir(tree.root(), {"A.TXT", "C.TXT", "/NOHEADER", "/OUTPUT"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "");
    std::ifstream file(tree.path("DIRECT.LST"));
    std::string listing((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(listing.find("A.TXT "), std::string::npos);
    EXPECT_NE(listing.find(" 2 files and 1,001 bytes."), std::string::npos);
}

TEST_F(KovdirProgram, HostPathsAmongTheArguments) {
    const std::string root = tree.root();
    const ExitCase cases[] = {
        {{root, "/B"}, 0, "A.TXT\nB.TXT\nC.TXT\n"},                 // a folder, then a qualifier
        {{"/B", root + "/*.TXT"}, 0, "A.TXT\nB.TXT\nC.TXT\n"},      // a wildcard in a folder
        {{root + "/new.txt"}, 0x05, "File does not exist\n"},       // missing, but its folder is there
        {{root + "/gone/new.txt"}, 0x24, "Invalid qualifier: "},    // its folder is missing too
        {{"/B", "--", root + "/A.TXT"}, 0, "A.TXT\n"},
    };
    for (const ExitCase& c : cases) {
        // The program runs from "/", so the tree is reached only through the absolute paths in the
        // arguments.
        ProgramRun run = runKovdir("/", c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.arguments.front();
        EXPECT_TRUE(run.output.starts_with(c.output)) << run.output;
    }
    // Headings show the drive form.
    EXPECT_TRUE(runKovdir("/", {root}).output.starts_with("Directory of " + tree.driveForm() + "\n"));
}

TEST_F(KovdirProgram, CurrentDirectoryWithoutANameIsAnError) {
    // The folder is removed under the program: no listing of another folder
    // (the drive's root) in its place.
    const std::string removeThenList = "rmdir \"$PWD\" && exec \"$0\" \"$@\"";
    for (std::vector<std::string> arguments : {std::vector<std::string>{}, {"/B"}, {"*.TXT"}}) {
        std::vector<std::string> words = {"/bin/sh", "-c", removeThenList, KOVDIR_PROGRAM};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // The folder is created again on each pass because the previous run removed it.
        std::filesystem::create_directory(tree.path("gone"));
        ProgramRun run = runProgram(tree.path("gone"), words);
        EXPECT_EQ(run.exitStatus, 0xC3);
        EXPECT_EQ(run.output, "The current default directory is invalid\n");
    }
}

}  // namespace
}  // namespace kov::lister
