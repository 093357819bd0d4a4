// Command lines typed at the "Command:" prompt of a whole editor: switches
// and their messages, quit and exit with their questions, files edited,
// written and discarded, encryption.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "nib/commands/editor.h"
#include "nib/commands/tests/scripted_keys.h"
#include "nib/engine/display/message_codes.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/files/record_file.h"
#include "nib/tests/harness/recording_window.h"

namespace nib {
namespace {

using Keys = testing::EditorScript;

// Each test gets its own new folder under TMPDIR, or /tmp when that is unset or empty. It also
// gets an editor wired to a recording window and scripted keys, whose fatal errors record an exit
// status instead of ending the process.
class CommandLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // File settings are shared across tests, and some tests change them (the record limit
        // below), so each test starts from the defaults.
        fileSettings() = {};
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/nibcmd-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so pattern then names the folder it made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    // Removes the folder together with every file, backup and temporary the editor wrote in it.
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string path(std::string_view name) const { return folder + "/" + std::string(name); }
    void writeFile(std::string_view name, std::string_view bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string readFile(std::string_view name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Messages and prompts appear on row 25 in these tests.
    std::string messageRow() const { return window.row(25); }

    std::string folder;
    testing::RecordingWindow window;
    Keys keys;
    std::vector<int> ended;  // process ends asked for by fatal errors
    // ended is declared before editor, so it already exists when the endProcess callback pushes
    // into it.
    Editor editor{window, keys, {.columns = 80, .colour = false, .endProcess = [this](int s) { ended.push_back(s); }}};
};

// "SET NO LINE" fails because LINE is not a switch that SET NO takes, and "SETA" fails because it
// is not a command.
TEST_F(CommandLanguageTest, ShortCommandLinesNameTheSwitchTheyChange) {
    keys.command("SET NOVERIFY");
    editor.run();
    EXPECT_FALSE(editor.commands().switches().on(kVerify));
    EXPECT_EQ(messageRow(), "");
    keys.command("SE A");
    editor.run();
    EXPECT_TRUE(editor.commands().switches().on(kAutoshift));
    EXPECT_EQ(messageRow(), "Autoshift: Yes");
    keys.command("SETA");
    editor.run();
    EXPECT_EQ(messageRow(), "Invalid command");
    keys.command("SET NO LINE");  // not a SET NO switch
    editor.run();
    EXPECT_EQ(messageRow(), "Invalid command");
}

// Typing changed the buffer, so Q asks for confirmation and the answer n keeps the editor running.
// QUIT ends without asking.
TEST_F(CommandLanguageTest, QAsksBeforeLosingTextAndQuitDoesNot) {
    keys.type("changed");
    keys.command("Q");
    keys.type("n");
    editor.run();
    EXPECT_FALSE(editor.commands().exitRequested());
    EXPECT_EQ(messageRow(), "Type Y to confirm quit...");
    keys.command("QUIT");
    editor.run();
    EXPECT_TRUE(editor.commands().exitRequested());
}

// EXIT writes the new text, keeps the previous contents as doc.BAK, and reports the file with its
// record count.
TEST_F(CommandLanguageTest, ExitWritesTheEditedFileAndQuitLeavesItAlone) {
    writeFile("doc.txt", "old\n");
    keys.command("ED " + path("doc.txt"));
    keys.type("new ");
    keys.command("EXIT");
    editor.run();
    EXPECT_TRUE(editor.commands().exitRequested());
    EXPECT_EQ(readFile("doc.txt"), "new old\n");
    EXPECT_EQ(readFile("doc.BAK"), "old\n");
    ASSERT_EQ(editor.commands().exitReport().size(), 1u);
    EXPECT_EQ(editor.commands().exitReport()[0], path("doc.txt") + " 1 record");
}

// Stdout is captured because the fatal error prints its message and then the same file report EXIT
// gives.
TEST_F(CommandLanguageTest, AFatalErrorWritesTheEditedFilesAndEndsWithStatusOne) {
    writeFile("doc.txt", "old\n");
    keys.command("ED " + path("doc.txt"));
    keys.type("new ");
    editor.run();
    ::testing::internal::CaptureStdout();
    hooks().fatalError(msg::kOutOfTempExtensions);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ended, std::vector<int>{1});
    EXPECT_EQ(readFile("doc.txt"), "new old\n");
    EXPECT_EQ(printed, "Out of unique extensions for temp files\n" + path("doc.txt") + " 1 record\n");
    // A second fatal error while exiting ends at once.
    hooks().fatalError(msg::kOutOfTempExtensions);
    EXPECT_EQ(ended, (std::vector<int>{1, 1}));
}

// The screen rows each time the editor waits for a key at a report's pause.
void keepPauses(Keys& keys, const testing::RecordingWindow& window, std::vector<std::vector<std::string>>& pages) {
    // onRead runs each time the editor waits for a key. A page is kept only when row 25 shows the
    // pause prompt, and rows 1 to 25 go into indexes 0 to 24.
    keys.onRead = [&window, &pages] {
        if (window.row(25) != "Type any character to continue...") return;
        std::vector<std::string> page;
        for (int row = 1; row <= 25; ++row) page.push_back(window.row(row));
        pages.push_back(std::move(page));
    };
}

// With 200 lines, the file is still only partly read. The 24 new buffers plus MAIN and PASTE,
// under two heading rows, need more than one page.
TEST_F(CommandLanguageTest, TheBufferListShowsItsColumnsAndPausesWhenTheWindowIsFull) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line\n";  // read a windowful at a time
    writeFile("doc.txt", text);
    keys.command("ED " + path("doc.txt"));
    keys.type("x");
    for (int i = 0; i < 24; ++i) keys.command("B BUFFER" + std::to_string(i));
    keys.command("SHOW BUF");
    keys.type("  ");
    std::vector<std::vector<std::string>> pages;
    keepPauses(keys, window, pages);
    editor.run();
    keys.onRead = nullptr;
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<std::string>& first = pages[0];
    const std::vector<std::string>& second = pages[1];
    EXPECT_EQ(first[0], std::string(13, ' ') + "Buffer                 Input         Output    Records Modified");
    EXPECT_EQ(first[1], "-------------------------------- ------------- ------------ ------- --------");
    // The record count comes from the buffer, because only part of the file has been read when the
    // list is shown.
    const std::string lines = std::to_string(findBuffer("MAIN")->lineCount);
    const std::string mainRow = "MAIN" + std::string(29, ' ') + " doc.txt" + std::string(6, ' ') + " doc.txt" +
                                std::string(5, ' ') + lines + std::string(8 - lines.size(), ' ') + "Yes";
    EXPECT_EQ(first[2], mainRow);
    EXPECT_LT(findBuffer("MAIN")->lineCount, 100);  // what was read so far
    EXPECT_EQ(first[3], "PASTE" + std::string(55, ' ') + "1" + std::string(7, ' ') + "No");
    EXPECT_EQ(first[24], "Type any character to continue...");
    // A full page, then the second goes on at row 3 under the same heading
    // with the next buffer, up to the last.
    ASSERT_EQ(first[22].substr(0, 6), "BUFFER");
    const int lastOnFirst = std::stoi(first[22].substr(6, 2));
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[2].substr(0, 8), "BUFFER" + std::to_string(lastOnFirst + 1));
    // The second page starts at index 2 with the buffer after lastOnFirst. If lastOnFirst is 20,
    // BUFFER21 is at 2 and BUFFER23 at 2 + 2 = 4.
    const int lastRow = 2 + (23 - lastOnFirst - 1);
    EXPECT_EQ(second[lastRow].substr(0, 8), "BUFFER23");
    EXPECT_EQ(second[lastRow + 1], "");
    EXPECT_EQ(second[24], "Type any character to continue...");
    // Afterwards the current buffer is shown again.
    EXPECT_EQ(window.row(1), "");
    EXPECT_EQ(std::string(location().buffer->nameView()), "BUFFER23");
}

// SET QUIT NOCONFIRM sets Quit confirm to 0, and the display shows that as the number rather than
// Yes or No.
TEST_F(CommandLanguageTest, TheSettingsDisplayListsTheSwitchesInTheirOrder) {
    std::vector<std::vector<std::string>> pages;
    keepPauses(keys, window, pages);
    keys.command("SET QUIT NOCONFIRM");
    keys.command("SHOW SETTINGS");
    keys.type("  ");
    editor.run();
    keys.onRead = nullptr;
    ASSERT_EQ(pages.size(), 2u);  // 22 rows and the heading take more than 23
    const std::vector<std::string>& shown = pages[0];
    EXPECT_EQ(shown[0], "Setting             Value");
    EXPECT_EQ(shown[2], "Search end:         No");
    EXPECT_EQ(shown[3], "Verbose:            Yes");
    EXPECT_EQ(shown[13], "Quit confirm :      0");
    EXPECT_EQ(shown[21], "Numbers are xx.yy:  No");
    // After the switches, the display goes on with other settings, which spill onto the second
    // page.
    EXPECT_EQ(shown[22], "Input record limit: 32762");
    EXPECT_EQ(pages[1][2], "Word wrap column:   0");
}

// /TOP=5/BOT=10 moves the window down, so row 1 is left empty. /BOT=24 is refused with a message
// and keeps the placement, and BORDER=TOP puts the buffer name on the window's first row, pushing
// the text down one row.
TEST_F(CommandLanguageTest, WindowQualifiersPlaceAndFrameTheWindows) {
    keys.type("hello");
    keys.command("SET WINDOW /TOP=5/BOT=10");
    editor.run();
    EXPECT_EQ(window.row(1), "");
    EXPECT_EQ(window.row(5), "hello");
    keys.command("SET WINDOW /BOT=24");
    editor.run();
    EXPECT_EQ(messageRow(), "The bottom 2 lines are reserved by NIBEDIT");
    EXPECT_EQ(window.row(5), "hello");
    keys.command("SET WINDOW /BORDER=TOP");
    editor.run();
    EXPECT_NE(window.row(5).find("MAIN"), std::string::npos);
    EXPECT_EQ(window.row(6), "hello");
    // A new buffer's window: like the current one, changed by the qualifiers.
    keys.command("B OTHER /TOP=12/BOT=20");
    keys.type("x");
    editor.run();
    EXPECT_NE(window.row(12).find("OTHER"), std::string::npos);
    EXPECT_EQ(window.row(13), "x");
    EXPECT_EQ(window.row(6), "hello");
    // Bad qualifiers make no buffer.
    keys.command("B BAD /TOP=x");
    editor.run();
    EXPECT_EQ(messageRow(), "Qualifier requires numeric value");
    EXPECT_EQ(findBuffer("BAD"), nullptr);
    EXPECT_EQ(std::string(location().buffer->nameView()), "OTHER");
    // Qualifiers typed at the prompt count too.
    keys.command("B");
    keys.type("ASKED/TOP=15");
    keys.press({"RETURN"});
    editor.run();
    EXPECT_EQ(std::string(location().buffer->nameView()), "ASKED");
    EXPECT_NE(window.row(15).find("ASKED"), std::string::npos);
}

// The expected attribute holds the background in the high four bits and the foreground in the low
// four. TB=1 and TF=14 give 0x1E, and TB=4 and TF=15 give 0x4F.
TEST_F(CommandLanguageTest, ColourQualifiersColourTheWindowAndItsSplit) {
    keys.type("abc");
    keys.command("SET COLOR /TF=14/TB=1");
    editor.run();
    EXPECT_TRUE(editor.commands().switches().on(kColour));
    EXPECT_EQ(window.attribute(1, 1), 0x1E);
    keys.command("SPL LOW");
    keys.type("z");
    editor.run();
    EXPECT_EQ(std::string(location().buffer->nameView()), "LOW");
    EXPECT_EQ(window.attribute(13, 1), 0x1E);  // the bottom half, as the window it came from
    // A foreground of 99 is refused with a message.
    keys.command("SET COLOR /TF=99");
    editor.run();
    EXPECT_EQ(messageRow(), "Invalid qualifier value");
    // Only the current window, LOW, is recoloured; the top window keeps 0x1E.
    keys.command("CO /TF=15 /TB=4");  // blanks may part the qualifiers
    editor.run();
    EXPECT_EQ(window.attribute(13, 1), 0x4F);
    EXPECT_EQ(window.attribute(1, 1), 0x1E);
}

// Each colour takes six hex digits. Number 16, a five-digit value and a non-number are each
// refused with the same message, and colour 2 keeps its default from kForegroundRgb.
TEST_F(CommandLanguageTest, SetRgbChangesWhatAColourNumberShowsAs) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"SET RGB 1=102030,14=FFFF00", ""},
        {"SET RGB 16=000000", "Request argument has an invalid value"},
        {"SET RGB 1=12345", "Request argument has an invalid value"},
        {"SET RGB x=123456", "Request argument has an invalid value"},
    };
    for (const Case& c : cases) {
        keys.command(c.line);
        editor.run();
        EXPECT_EQ(messageRow(), c.message) << c.line;
    }
    EXPECT_EQ(window.screen.palette[1], 0x102030u);
    EXPECT_EQ(window.screen.palette[14], 0xFFFF00u);
    EXPECT_EQ(window.screen.palette[2], kForegroundRgb[2]);
}

// QUIT discards the edit without writing anything. The original stays as it was, and the folder
// holds only it.
TEST_F(CommandLanguageTest, QuitCancelsEveryOutput) {
    writeFile("keep.txt", "keep\n");
    keys.command("ED " + path("keep.txt"));
    keys.type("lost ");
    keys.command("QUIT");
    editor.run();
    EXPECT_TRUE(editor.commands().exitRequested());
    EXPECT_EQ(readFile("keep.txt"), "keep\n");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);  // no backup, no temporary file
}

// EN scrambles the current record with the key, and DEE with the same key gives the text back.
TEST_F(CommandLanguageTest, EncryptionComesBackWithTheSameKey) {
    keys.type("secret text");
    keys.command("EN my key");
    editor.run();
    EXPECT_NE(std::string(location().record->view()), "secret text");
    keys.command("DEE my key");
    editor.run();
    EXPECT_EQ(std::string(location().record->view()), "secret text");
}

// SET REC without a number is refused. With 100 it sets the record limit in the shared file
// settings that SetUp resets.
TEST_F(CommandLanguageTest, ARequiredNumberMustBeThere) {
    keys.command("SET REC");
    editor.run();
    EXPECT_EQ(messageRow(), "Numeric argument required");
    keys.command("SET REC 100");
    editor.run();
    EXPECT_EQ(fileSettings().recordLimit, 100u);
}

}  // namespace
}  // namespace nib
