// Start-up: the command line and NIBCMD against the qualifier table, the
// initialisation files, READONLY, and the keystroke files.
#include "nib/commands/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "nib/commands/tests/scripted_keys.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/files/record_file.h"
#include "nib/tests/harness/recording_window.h"

namespace nib {
namespace {

// One command-line case: the argument words, the NIBCMD text (or none), and the expected
// noVerbose, noJournal and file name.
struct OptionRow {
    std::vector<std::string_view> arguments;
    std::optional<std::string_view> nibcmd;
    bool noVerbose;
    bool noJournal;
    const char* fileName;
};

TEST(StartupOptions, CommandLineAndNibcmd) {
    const OptionRow rows[] = {
        {{"REPORT.TXT", "/NOJOU"}, std::nullopt, false, true, "REPORT.TXT"},
        {{"/NOJOU", "REPORT.TXT"}, std::nullopt, false, true, "REPORT.TXT"},
        {{"/NOVERB", "/NOJOU"}, std::nullopt, false, true, ""},           // only the last qualifier argument
        {{}, "/NOVERB", true, false, ""},                                   // NIBCMD alone
        {{"/NOJOU"}, "/NOVERB", false, true, ""},                         // the command line replaces NIBCMD
        {{"/NOVERB/NOJOU"}, std::nullopt, true, true, ""},
        {{"/NOJOU/BOGUS/NOVERB"}, std::nullopt, false, true, ""},         // an error stops the text quietly
        {{"a.txt", "b.txt"}, std::nullopt, false, false, "b.txt"},
    };
    for (const OptionRow& row : rows) {
        // As the rows show, the file name may come before or after a qualifier argument, and of
        // two plain words the last becomes the file name.
        const StartupOptions options = readStartupOptions(row.arguments, row.nibcmd);
        EXPECT_EQ(options.noVerbose, row.noVerbose) << ::testing::PrintToString(row.arguments);
        EXPECT_EQ(options.noJournal, row.noJournal) << ::testing::PrintToString(row.arguments);
        EXPECT_EQ(options.fileName, row.fileName) << ::testing::PrintToString(row.arguments);
    }
    // After "--", "/NOJOU" is not read as a qualifier: journaling stays on and the word is taken
    // as the file name.
    const std::vector<std::string_view> afterDashes = {"--", "/NOJOU"};
    const StartupOptions dashed = readStartupOptions(afterDashes, std::nullopt);
    EXPECT_FALSE(dashed.noJournal);
    EXPECT_FALSE(dashed.fileName.empty());
    // Valued qualifiers in one argument: INIT=none sets noInitFiles, and the EXECUTE value is kept
    // as the keystroke file name.
    const std::vector<std::string_view> values = {"/INIT=none/EXECUTE=keys.txt/READONLY"};
    const StartupOptions valued = readStartupOptions(values, std::nullopt);
    EXPECT_TRUE(valued.noInitFiles);
    EXPECT_TRUE(valued.readOnly);
    EXPECT_EQ(valued.executeFile, "keys.txt");
    // An empty first argument falls back to the second, with a trailing "/" added. A given
    // directory that already ends in "/" comes back unchanged.
    EXPECT_EQ(installationDirectory("", "/usr/share/kov/nib"), "/usr/share/kov/nib/");
    EXPECT_EQ(installationDirectory("/opt/nib/", "/usr/share/kov/nib"), "/opt/nib/");
}

// Each test gets a new temporary folder, used as the folder of the initialisation files, and an
// 80-column monochrome editor that reads keys from a script and draws into a recording window.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // fileSettings() is global, so it is reset here to keep one test's file settings out of
        // the next.
        fileSettings() = {};
        const char* base = std::getenv("TMPDIR");
        // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the created folder's
        // name. TMPDIR is used only when it is set and not empty.
        std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/nibstart-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void writeFile(std::string_view name, std::string_view bytes) const {
        // Binary mode, so a "\r\n" in the bytes reaches the file unchanged, as the nib.ini test
        // needs.
        std::ofstream(folder + std::string(name), std::ios::binary) << bytes;
    }

    std::string folder;
    testing::RecordingWindow window;
    testing::EditorScript keys;
    // Members are constructed in declaration order, so editor must come after the window and keys
    // it is built from.
    Editor editor{window, keys, {.columns = 80, .colour = false}};
};

TEST_F(StartupTest, InitialisationFilesRunTheirCommandLinesUnlessNone) {
    writeFile("nib.in0", "! settings first\nSET NOVERIFY\n");
    // A CRLF line end and an abbreviated SET: after the second startSession below, Autoshift is
    // on.
    writeFile("nib.ini", "SE A\r\n");
    StartupOptions options;
    options.noInitFiles = true;
    // With noInitFiles neither file runs, so Verify keeps its default of on and Autoshift stays
    // off.
    startSession(editor, options, folder);
    EXPECT_TRUE(editor.commands().switches().on(kVerify));
    EXPECT_FALSE(editor.commands().switches().on(kAutoshift));
    // Same editor and folder, default options: both files run now, nib.in0 turning Verify off and
    // nib.ini turning Autoshift on.
    startSession(editor, {}, folder);
    EXPECT_FALSE(editor.commands().switches().on(kVerify));
    EXPECT_TRUE(editor.commands().switches().on(kAutoshift));
}

TEST_F(StartupTest, NoBorderAndNoColourLeaveThePlainWindow) {
    struct Case {
        std::string_view qualifiers;
        bool noBorder, noColour, noCommand;
        const char* firstRow;
    };
    const Case cases[] = {
        {"/INIT=none", false, false, false, "MAIN"},
        {"/INIT=none/NOBORDER", true, false, false, "text"},
        {"/INIT=none/NOCOLOR", false, true, false, "MAIN"},
        {"/INIT=none/NOCOMMAND", false, false, true, "MAIN"},
        {"/INIT=none/NOCOLOR/NOCOM/NOB", true, true, true, "text"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> arguments = {c.qualifiers};
        const StartupOptions options = readStartupOptions(arguments, std::nullopt);
        EXPECT_EQ(options.noBorder, c.noBorder) << c.qualifiers;
        EXPECT_EQ(options.noColour, c.noColour) << c.qualifiers;
        EXPECT_EQ(options.noCommandMode, c.noCommand) << c.qualifiers;
        // The same editor is started again for each case. The script types "text" and HOME, and
        // run() goes on until the keys run out.
        startSession(editor, options, folder);
        keys.type("text");
        keys.press({"HOME"});
        editor.run();
        // Row 1 holds the border title "MAIN" unless NOBORDER is given; in that case the typed
        // text itself is the first row.
        EXPECT_NE(window.row(1).find(c.firstRow), std::string::npos) << c.qualifiers;
        EXPECT_EQ(editor.commands().switches().on(kColour), !c.noColour) << c.qualifiers;
        EXPECT_EQ(editor.screen().colourMode(), !c.noColour) << c.qualifiers;
    }
}

// Colour, "Command mode:" and "Verbose:" take their start-up values before
// nib.in0 runs, so that the file may change them; nib.ini may too.
TEST(StartupSettings, TheFirstInitialisationFileMayUndoTheStartUpSettings) {
    // Its own folder, because each case builds an editor whose verbose setting comes from the
    // parsed options.
    std::string folder = "/tmp/nibstart-XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    folder += "/";
    struct Case {
        const char* qualifiers;
        const char* in0;
        bool colour, commandMode, verbose;
        const char* primary;
    };
    const Case cases[] = {
        {"/NOJOU", "", true, true, true, "MAIN"},
        {"/NOJOU", "SET NO COL\nSET NO COM\n", false, false, true, "MAIN"},
        {"/NOJOU", "SET NO VERB\n", true, true, false, "A"},
        {"/NOCOLOR/NOCOM/NOVERB", "", false, false, false, "A"},
        {"/NOCOLOR/NOCOM/NOVERB", "SET COL\nSET COM\nSET VERB\n", true, true, true, "MAIN"},
    };
    for (const Case& c : cases) {
        testing::RecordingWindow window;
        testing::EditorScript keys;
        const std::vector<std::string_view> arguments = {c.qualifiers};
        const StartupOptions options = readStartupOptions(arguments, std::nullopt);
        // Verbose is given to the editor when it is built, while colour always starts on, so
        // startSession itself has to apply NOCOLOR and NOCOMMAND.
        Editor editor{window, keys, {.columns = 80, .colour = true, .verbose = !options.noVerbose}};
        // nib.in0 is rewritten for every case. An empty string leaves an empty file, which changes
        // nothing.
        std::ofstream(folder + "nib.in0", std::ios::binary) << c.in0;
        startSession(editor, options, folder);
        EXPECT_EQ(editor.commands().switches().on(kColour), c.colour) << c.qualifiers << " " << c.in0;
        EXPECT_EQ(editor.screen().colourMode(), c.colour) << c.qualifiers << " " << c.in0;
        EXPECT_EQ(editor.commands().switches().on(kCommandModeSwitch), c.commandMode) << c.qualifiers << " " << c.in0;
        EXPECT_EQ(editor.commands().switches().on(kVerbose), c.verbose) << c.qualifiers << " " << c.in0;
        // Buffer names follow the final Verbose value: MAIN and PASTE when it is on, A and P when
        // it is off.
        EXPECT_EQ(editor.primaryBuffer()->nameView(), c.primary) << c.qualifiers << " " << c.in0;
        EXPECT_EQ(pasteBuffer()->nameView(), c.verbose ? "PASTE" : "P") << c.qualifiers << " " << c.in0;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(StartupTest, NoCommandKeepsEscapeOutOfTheCommandKeys) {
    StartupOptions options;
    options.noInitFiles = true;
    options.noCommandMode = true;
    startSession(editor, options, folder);
    // NOCOMMAND is set, so after ESC the last row must show no "Command" prompt.
    keys.press({"ESC"});
    editor.run();
    EXPECT_EQ(window.row(25).find("Command"), std::string::npos);
}

TEST_F(StartupTest, TheCommandLineFileIsEditedOrOnlyInspected) {
    std::string text = "first\n";
    // 200 more lines, so the whole file is not loaded at start. A lineCount below 100 with input
    // still open shows that only part of it was read.
    for (int i = 0; i < 200; ++i) text += "more\n";
    writeFile("text.txt", text);
    StartupOptions options;
    options.noInitFiles = true;
    options.fileName = folder + "text.txt";
    // With readOnly, the buffer gets no output file (checked at the end).
    options.readOnly = true;
    startSession(editor, options, folder);
    EXPECT_NE(window.row(1).find("MAIN:" + folder + "text.txt"), std::string::npos);  // the title in the border
    EXPECT_EQ(window.row(2), "first");
    EXPECT_TRUE(location().buffer->has(TextBuffer::kInputOpen));  // the rest is read as needed
    EXPECT_LT(location().buffer->lineCount, 100);
    EXPECT_FALSE(location().buffer->has(TextBuffer::kOutputOpen));
}

TEST_F(StartupTest, AHostPathToANewFileInAnExistingFolderStartsEmptyUnderItsName) {
    // The argument begins with "/" and its folder exists, so it is a file.
    const std::string argument = folder + "new.txt";
    const std::vector<std::string_view> arguments = {argument, "/INIT=none"};
    StartupOptions options = readStartupOptions(arguments, std::nullopt);
    ASSERT_TRUE(options.noInitFiles);
    // The host path comes back as a name beginning "C:\", and startSession has to use that
    // converted name as the output file name.
    ASSERT_EQ(options.fileName.substr(0, 3), "C:\\");
    startSession(editor, options, folder);
    EXPECT_EQ(location().buffer->outputFileName, options.fileName);
    EXPECT_TRUE(location().buffer->has(TextBuffer::kOutputOpen));
    // EXIT is run with nothing typed into the new buffer.
    editor.runCommand("EXIT");
    // Nothing was typed: the output is cancelled and no file appears.
    EXPECT_TRUE(editor.commands().exitRequested());
    EXPECT_FALSE(std::filesystem::exists(argument));
}

TEST_F(StartupTest, KeystrokeFilesReportEmptyOrTheirOpenFailure) {
    writeFile("empty.txt", "");
    StartupOptions options;
    options.noInitFiles = true;
    options.executeFile = folder + "empty.txt";
    startSession(editor, options, folder);
    // Row 25 is where these start-up messages appear. The next startSession reuses the same editor
    // with a file that does not exist.
    EXPECT_EQ(window.row(25), "Program or journal file was empty");
    options.executeFile = folder + "none.txt";
    startSession(editor, options, folder);
    EXPECT_EQ(window.row(25), "File does not exist");
}

TEST_F(StartupTest, TheExecuteFileRunsAsAProgramWhenTheEditorReadsKeys) {
    // Two lines: record boundaries add nothing to the keys.
    writeFile("keys.txt", "ab\ncd\n");
    StartupOptions options;
    options.noInitFiles = true;
    options.executeFile = folder + "keys.txt";
    startSession(editor, options, folder);
    // startSession only prepares the runner. The keys are used up when run() reads keys, after
    // which the runner has stopped and the two lines appear joined as "abcd" in the first record.
    EXPECT_TRUE(editor.runner().running());
    editor.run();
    EXPECT_FALSE(editor.runner().running());
    EXPECT_EQ(editor.primaryBuffer()->topRecord->view(), "abcd");
}

}  // namespace
}  // namespace nib
