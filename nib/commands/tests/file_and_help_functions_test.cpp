// Directories and file names, shown files and help, what the editor tells
// about a buffer's files, the file-dialog forms of the file functions; and
// beside them the keyboard's cut switch, search-and-delete and the typing
// that replaces the previous word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/file_status.h"
#include "nib/commands/switches.h"
#include "nib/commands/tests/editing_harness.h"
#include "nib/engine/files/buffer_files.h"
#include "nib/engine/display/message_codes.h"
#include "nib/engine/navigation.h"

namespace nib {
namespace {

namespace fs = std::filesystem;
using testing::EditingFixture;

// A temporary folder, the current directory put back afterwards.
class TemporaryFolder {
public:
    TemporaryFolder() {
        char pattern[] = "/tmp/nib-functions-XXXXXX";
        path_ = ::mkdtemp(pattern);
        previous_ = fs::current_path();
    }
    ~TemporaryFolder() {
        std::error_code error;
        fs::current_path(previous_, error);
        fs::remove_all(path_, error);
    }
    std::string path(std::string_view name = "") const { return name.empty() ? path_ : (fs::path(path_) / name).string(); }
    void write(std::string_view name, std::string_view text) const { std::ofstream(path(name)) << text; }
    // The folder's drive form with the default drive table (C: is /).
    std::string driveForm(std::string_view name = "") const {
        std::string form = "C:" + path(name);
        std::replace(form.begin(), form.end(), '/', '\\');
        return form;
    }

private:
    std::string path_;
    fs::path previous_;
};

class FileAndHelpFunctions : public ::testing::Test {
protected:
    void run(FunctionCode code, Count count = {}) { f.commands.dispatch(code, count); }
    void answer(std::string text) { f.view.answers.push_back(std::move(text)); }
    std::string currentName() const { return std::string(location().buffer->nameView()); }
    // The whole current buffer, read to its end first.
    std::string wholeText() {
        lastRecord(*location().buffer);
        return f.text();
    }

    TemporaryFolder folder;
    EditingFixture f;
};

TEST_F(FileAndHelpFunctions, ChangeAndShowTheDirectory) {
    fs::create_directory(folder.path("sub"));
    answer(folder.path("sub"));
    run(0xCE);
    EXPECT_EQ(fs::current_path(), fs::path(folder.path("sub")));
    run(0xCA);
    EXPECT_EQ(f.view.texts, std::vector<std::string>{folder.driveForm("sub")});
    // A relative name, then one that leads nowhere: the directory stays.
    f.commands.setArgument("..");
    run(0xCE);
    EXPECT_EQ(fs::current_path(), fs::path(folder.path()));
    f.commands.setArgument("missing");
    run(0xCE);
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{kov::file_status::kBadPath});
    EXPECT_EQ(fs::current_path(), fs::path(folder.path()));
}

TEST_F(FileAndHelpFunctions, InsertFileNames) {
    folder.write("b.txt", "");
    folder.write("a.txt", "");
    folder.write("c.dat", "");
    fs::create_directory(folder.path("d.txt"));  // a folder is not a file name
    f.load("first|\nlast");
    answer(folder.path("*.txt"));
    run(0xE7);
    EXPECT_EQ(f.view.prompts, std::vector<std::string>{"Names of:"});
    EXPECT_EQ(f.text(), "first" + folder.driveForm("a.txt") + "\n" + folder.driveForm("b.txt") + "\n|\nlast");
    // Relative to the current directory the names stay relative; then
    // nothing found.
    fs::current_path(folder.path());
    f.load("|");
    f.commands.setArgument("*.dat");
    run(0xE7);
    EXPECT_EQ(f.text(), "c.dat\n|");
    f.commands.setArgument("*.none");
    run(0xE7);
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{kov::file_status::kFileNotFound});
}

TEST_F(FileAndHelpFunctions, DisplayFileReadsAFileIntoItsOwnBuffer) {
    folder.write("notes.dsp", "one\ntwo\n");
    folder.write("other.txt", "three\n");
    f.load("main text|");
    answer(folder.path("notes"));  // the type comes from ".DSP" when none is typed
    run(0xB4);
    EXPECT_EQ(f.view.prompts, std::vector<std::string>{"DSP file:"});
    EXPECT_EQ(currentName(), "DISPLAY");
    EXPECT_EQ(wholeText(), "|one\ntwo");
    EXPECT_FALSE(location().buffer->has(TextBuffer::kOutputOpen));
    // The second form reads into the same buffer, emptied first.
    f.commands.setArgument(folder.path("other.txt"));
    run(0x19);
    EXPECT_EQ(wholeText(), "|three");
    // A file that is not there changes nothing.
    run(0x31);
    f.commands.setArgument(folder.path("missing"));
    run(0xB4);
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kFileDoesNotExist});
    EXPECT_EQ(currentName(), "DISPLAY");
    EXPECT_EQ(f.text(), "|three");
}

TEST_F(FileAndHelpFunctions, HelpShowsTheInstalledHelpFileAndGoesBack) {
    f.commands.settings().installDirectory = folder.path() + "/";
    f.load("my text|");
    run(0xF4);
    // No help file installed: the buffer stays, and no help buffer is left.
    EXPECT_EQ(f.view.messages, std::vector<kov::Status>{msg::kFileDoesNotExist});
    EXPECT_EQ(currentName(), "MAIN");
    EXPECT_EQ(findBuffer("HELP"), nullptr);

    folder.write("nib.hlp", "Keypad help\nPF1 is GOLD\n");
    run(0xF4);
    EXPECT_EQ(currentName(), "HELP");
    EXPECT_EQ(wholeText(), "|Keypad help\nPF1 is GOLD");
    run(0xF4);
    EXPECT_EQ(currentName(), "MAIN");
    EXPECT_EQ(f.text(), "my text|");
}

TEST_F(FileAndHelpFunctions, WhatTheEditorTells) {
    f.type("x");
    run(0xC7);
    EXPECT_EQ(f.view.texts.back(), "MAIN: no input file, no output file, modified");
    f.view.input = "C:\\DATA\\A.TXT";
    location().buffer->flags |= TextBuffer::kOutputOpen;
    location().buffer->outputFileName = "C:\\DATA\\A.TXT";
    run(0x103);
    run(0xC7);
    location().buffer->flags &= ~TextBuffer::kOutputOpen;
    EXPECT_EQ(f.view.texts.back(), "MAIN: input C:\\DATA\\A.TXT, output C:\\DATA\\A.TXT");
}

TEST_F(FileAndHelpFunctions, ForgetModifications) {
    f.type("abc");
    ASSERT_TRUE(location().buffer->has(TextBuffer::kModified));
    run(0x103);
    EXPECT_FALSE(location().buffer->has(TextBuffer::kModified));
    EXPECT_EQ(f.text(), "abc|");
}

TEST_F(FileAndHelpFunctions, KeyboardCutSwitch) {
    run(0xA1, {1, true});
    EXPECT_TRUE(f.commands.switches().on(kCutAppend));
    EXPECT_EQ(f.view.texts, std::vector<std::string>{"Cut append: Yes"});
    run(0xA1, {0, true});
    EXPECT_FALSE(f.commands.switches().on(kCutAppend));
}

TEST_F(FileAndHelpFunctions, TextTable) {
    struct Case {
        const char* what;
        const char* before;
        FunctionCode code;
        std::vector<std::string> answers;
        const char* typed;  // typed afterwards
        const char* after;
    };
    const Case cases[] = {
        {"0x9B asks for the string and deletes what it finds", "|one two one", 0x9B, {"two"}, "", "one | one"},
        {"0x9B without an answer does nothing", "|one two", 0x9B, {}, "", "|one two"},
        {"0x11F takes the word before, then types inserting", "one two|x", 0x11F, {}, "AB", "one AB|x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditingFixture g;
        g.load(c.before);
        g.translator.keypadOverstrike();  // the insert typing afterwards is the function's
        for (const std::string& a : c.answers) g.view.answers.push_back(a);
        g.commands.dispatch(c.code, {});
        g.type(c.typed);
        EXPECT_EQ(g.text(), c.after);
    }
}

TEST_F(FileAndHelpFunctions, FileDialogFormsTakeTheChosenName) {
    folder.write("chosen.txt", "from the dialog\n");
    folder.write("gone.txt", "x\n");
    // Include (0x133) at the editing location.
    f.load("|");
    f.commands.setArgument(folder.path("chosen.txt"));
    run(0x133);
    EXPECT_NE(wholeText().find("from the dialog"), std::string::npos);
    // Delete (0x137).
    f.commands.setArgument(folder.path("gone.txt"));
    run(0x137);
    EXPECT_FALSE(fs::exists(folder.path("gone.txt")));
    // Edit (0x134) and inspect (0x135) into an empty buffer; without a name
    // they ask as their keyboard forms do.
    for (FunctionCode code : {FunctionCode{0x134}, FunctionCode{0x135}}) {
        SCOPED_TRACE(code);
        EditingFixture g;
        g.commands.setArgument(folder.path("chosen.txt"));
        g.commands.dispatch(code, {});
        lastRecord(*location().buffer);
        EXPECT_EQ(g.text(), "|from the dialog");
        EXPECT_EQ(location().buffer->has(TextBuffer::kOutputOpen), code == 0x134);
        if (location().buffer->has(TextBuffer::kOutputOpen)) cancelOutput(*location().buffer);
        closeInput(*location().buffer);
        g.commands.dispatch(code, {});
        EXPECT_EQ(g.view.prompts.size(), 1u);
    }
}

}  // namespace
}  // namespace nib
