// The whole editor on a recording window, in a folder of its own: what the
// file functions, the exit and the display settings do to the files and
// the screen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "nib/commands/editor.h"
#include "nib/commands/tests/scripted_keys.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/files/buffer_files.h"
#include "nib/tests/harness/recording_window.h"

namespace nib {
namespace {

namespace fs = std::filesystem;

// A window that also counts how often the wait cursor came up.
class WorkingWindow : public testing::RecordingWindow {
public:
    void showWaitCursor(bool shown) override {
        RecordingWindow::showWaitCursor(shown);
        if (shown) ++waits;
    }
    int waits = 0;
};

// Keys that note what the prompt and message lines showed at each read.
class WatchedKeys : public testing::EditorScript {
public:
    std::optional<KeyEvent> readKey() override {
        if (window != nullptr) {
            promptRows.push_back(window->row(24));
            messageRows.push_back(window->row(25));
        }
        return EditorScript::readKey();
    }
    void function(std::uint16_t code) { keys.push_back(functionKey(code)); }
    testing::RecordingWindow* window = nullptr;
    std::vector<std::string> promptRows;
    std::vector<std::string> messageRows;
};

class EditorFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/nib-editor-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        previous = fs::current_path();
        fs::current_path(folder);
        fileSettings() = {};
        resetTemporaryCounter();
        keys.window = &window;
    }
    void TearDown() override {
        std::error_code error;
        fs::current_path(previous, error);
        fs::remove_all(folder, error);
    }
    static void write(const std::string& name, std::string_view bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    bool messageShown(std::string_view text) const {
        return std::any_of(keys.messageRows.begin(), keys.messageRows.end(),
                           [&](const std::string& row) { return row.find(text) != std::string::npos; }) ||
               window.row(25).find(text) != std::string::npos;
    }

    std::string folder;
    fs::path previous;
    WorkingWindow window;
    WatchedKeys keys;
    Editor editor{window, keys, {.columns = 80, .colour = false, .endProcess = [](int) {}}};
};

TEST_F(EditorFilesTest, InspectReadsTheFileIntoABufferOfItsOwn) {
    write("a.txt", "alpha\n");
    write("b.txt", "bravo\ncharlie\n");
    keys.command("ED a.txt");
    keys.command("INSP b.txt");
    editor.run();
    TextBuffer& inspected = *location().buffer;
    ASSERT_NE(&inspected, editor.primaryBuffer());
    EXPECT_EQ(inspected.nameView(), "b.txt");
    EXPECT_EQ(inspected.topRecord->view(), "bravo");
    EXPECT_FALSE(inspected.has(TextBuffer::kOutputOpen));  // for reading only
    EXPECT_FALSE(inspected.has(TextBuffer::kModified));
    EXPECT_FALSE(messageShown("already open"));
    // The buffer the inspection came from keeps its file.
    EXPECT_EQ(editor.primaryBuffer()->topRecord->view(), "alpha");
    EXPECT_TRUE(editor.primaryBuffer()->has(TextBuffer::kOutputOpen));
    // A second inspection of the same file gets a buffer of its own too;
    // a file that cannot be read makes none.
    keys.command("INSP b.txt");
    keys.command("INSP none.txt");
    editor.run();
    EXPECT_EQ(location().buffer->nameView(), "b.txt;2");
    EXPECT_EQ(location().buffer->topRecord->view(), "bravo");
    EXPECT_EQ(findBuffer("none.txt"), nullptr);
    EXPECT_EQ(window.row(25), "File does not exist");
}

TEST_F(EditorFilesTest, DeletingABufferCancelsItsOutputAndClosesItsInput) {
    write("c.txt", "one\n");
    keys.command("B OTHER");
    keys.command("ED c.txt");
    editor.run();
    ASSERT_EQ(names(), (std::vector<std::string>{"c.001", "c.txt"}));
    keys.command("DEL B");
    editor.run();
    EXPECT_EQ(location().buffer, editor.primaryBuffer());
    EXPECT_EQ(names(), std::vector<std::string>{"c.txt"});
    // Editing the file again finds no leftover temporary file.
    keys.command("ED c.txt");
    editor.run();
    EXPECT_FALSE(messageShown("were ignored"));
    EXPECT_EQ(read("c.txt"), "one\n");
}

TEST_F(EditorFilesTest, TheExitReportsEveryWrittenBufferWithoutWaitingForKeys) {
    write("a.txt", "a\n");
    write("b.txt", "b\n");
    keys.command("ED a.txt");
    keys.type("1");
    keys.command("B OTHER");
    keys.command("ED b.txt");
    keys.type("2");
    keys.command("EXIT");
    editor.run();
    EXPECT_TRUE(editor.commands().exitRequested());
    EXPECT_TRUE(editor.exiting());
    EXPECT_EQ(read("a.txt"), "1a\n");
    EXPECT_EQ(read("b.txt"), "2b\n");
    EXPECT_EQ(editor.commands().exitReport().size(), 2u);
    // The record counts were printed as lines: nothing paused for a key.
    for (const std::string& row : keys.promptRows) EXPECT_EQ(row.find("Press a key"), std::string::npos) << row;
    EXPECT_EQ(window.beeps, 0);
    EXPECT_TRUE(keys.keys.empty());
}

TEST_F(EditorFilesTest, WriteOffersTheInputFileAsItsDefault) {
    write("a.txt", "a\n");
    keys.command("ED a.txt");
    keys.type("1");
    keys.command("WR");
    keys.press({"RETURN"});  // the empty answer takes the default
    editor.run();
    const std::string shown = "(a.txt)";
    EXPECT_TRUE(std::find(keys.messageRows.begin(), keys.messageRows.end(), shown) != keys.messageRows.end())
        << shown << " " << ::testing::PrintToString(keys.messageRows);
    EXPECT_EQ(read("a.txt"), "1a\n");
    EXPECT_EQ(read("a.BAK"), "a\n");
    // Without an input file there is nothing to offer: the empty answer cancels.
    keys.command("B NEW");
    keys.type("x");
    keys.command("WR");
    keys.press({"RETURN"});
    editor.run();
    EXPECT_EQ(names(), (std::vector<std::string>{"a.BAK", "a.txt"}));
}

TEST_F(EditorFilesTest, WritingOrReadingAWholeFileShowsWorking) {
    write("a.txt", "a\n");
    write("inc.txt", "included\n");
    keys.command("ED a.txt");
    editor.run();
    const int before = window.waits;
    keys.type("x");
    keys.command("FL");  // write the buffer to its output file
    editor.run();
    EXPECT_EQ(window.waits, before + 1);
    keys.command("INC inc.txt");  // read whole into a line that has text
    editor.run();
    EXPECT_EQ(window.waits, before + 2);
    // The bottom of a file read as needed: the rest of it is read.
    std::string lines;
    for (int i = 0; i < 200; ++i) lines += "line\n";
    write("big.txt", lines);
    keys.command("B BIG");
    keys.command("ED big.txt");
    editor.run();
    ASSERT_TRUE(location().buffer->has(TextBuffer::kInputOpen));
    keys.function(0x32);
    editor.run();
    EXPECT_EQ(window.waits, before + 3);
    EXPECT_FALSE(window.waitCursor);
    EXPECT_EQ(window.row(25).find("Working"), std::string::npos);
}

TEST_F(EditorFilesTest, NoMessageShowsWhileTheCountOfAIsPending) {
    // "A" (0xF7) then FNDNXT (0x63) with no search string: silent.
    keys.function(0xF7);
    keys.function(0x63);
    editor.run();
    EXPECT_EQ(window.row(25), "");
    // The next function has its own count again.
    keys.function(0x63);
    editor.run();
    EXPECT_EQ(window.row(25), "No search string is currently defined");
}

TEST_F(EditorFilesTest, VerboseChoosesTheModifiedMarkerOfTitles) {
    keys.command("SET BO");
    keys.type("x");
    editor.run();
    EXPECT_NE(window.row(1).find("(mod) MAIN"), std::string::npos) << window.row(1);
    keys.command("SET NO VERB");
    editor.run();
    EXPECT_NE(window.row(1).find("! MAIN"), std::string::npos) << window.row(1);
    EXPECT_EQ(window.row(1).find("(mod)"), std::string::npos) << window.row(1);
    keys.command("SET VERB");
    editor.run();
    EXPECT_NE(window.row(1).find("(mod) MAIN"), std::string::npos) << window.row(1);
}

TEST_F(EditorFilesTest, AutoshiftKeepsTheCursorInTheWindow) {
    std::string line;
    for (int i = 0; i < 100; ++i) line += static_cast<char>('a' + i % 26);
    keys.command("SET A");
    keys.type(line);
    editor.run();
    EXPECT_GE(window.caretColumn, 0);
    EXPECT_LT(window.caretColumn, 80);
    // The row shows the end of the line, up to the cursor.
    const std::string row = window.row(1);
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(line.substr(line.size() - 5), row.substr(row.size() - 5));
    EXPECT_EQ(location().buffer->leftOffset % 8, 0);
    // Back at the start of the line the window shifts back.
    keys.press({"HOME"});
    editor.run();
    EXPECT_EQ(location().buffer->leftOffset, 0);
    EXPECT_EQ(window.row(1), line.substr(0, 80));
}

TEST_F(EditorFilesTest, WritingToSelectCopiesTheSelectRangeForSubstitute) {
    keys.type("one two three");
    keys.press({"HOME"});
    keys.press({"RIGHT", "RIGHT", "RIGHT", "RIGHT", "SELECT", "RIGHT", "RIGHT", "RIGHT"});
    keys.command("WR SELECT");
    editor.run();
    std::vector<std::string> history;
    for (const Record* r = reservedBuffer(kSubstituteHistory)->topRecord; r != nullptr; r = r->next())
        history.emplace_back(r->view());
    EXPECT_NE(std::find(history.begin(), history.end(), "two"), history.end()) << ::testing::PrintToString(history);
    EXPECT_EQ(location().buffer->selectLine, 0);  // the range ends
    EXPECT_FALSE(fs::exists("SELECT"));
    EXPECT_FALSE(fs::exists("SELECT.001") || fs::exists("select.001"));
    // Without a select range nothing is copied.
    keys.command("WR select");
    editor.run();
    EXPECT_EQ(window.row(25), "No select range active");
}

}  // namespace
}  // namespace nib
