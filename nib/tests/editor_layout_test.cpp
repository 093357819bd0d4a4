/*
 * Checks the editor display's screen layout through the harness. It covers where the prompt,
 * message, indicator and primary windows sit for each width and border setting, and the attributes
 * each window gets in colour and monochrome. It also covers the buffer title and the window
 * caption, how the title follows edits and an input file that runs dry, how reserved buffers are
 * placed, and the buffer menus handed to the window. Each test builds its own EditorHarness, which
 * resets the text model. Screen rows are read only through the harness, which flushes first.
 */
#include <gtest/gtest.h>

#include "nib/engine/display/editor_display.h"
#include "nib/engine/display/key_source.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/display/buffer_view.h"
#include "nib/engine/text_operations.h"
#include "nib/tests/harness/editor_harness.h"

namespace nib {
namespace {

using testing::EditorHarness;
using testing::RecordingWindow;
using testing::TestHost;

// Fetches a window's geometry. A failed lookup is recorded by EXPECT_EQ, but the function still
// returns whatever the struct holds, so the test goes on.
WindowInfo infoOf(EditorHarness& editor, int window) {
    WindowInfo info;
    EXPECT_EQ(editor.screen.windowInfo(window, info), kov::kSuccess);
    return info;
}

TEST(EditorLayout, WindowsTakeTheirRowsAndColumns) {
    struct Case {
        int columns;
        bool borders;
    };
    // Three setups: 80 columns plain, 80 columns with borders, and 132 columns. The prompt and
    // message rows stay at 24 and 25 in each.
    for (const Case c : {Case{80, false}, Case{80, true}, Case{132, false}}) {
        SCOPED_TRACE(c.columns);
        EditorHarness editor({.columns = c.columns, .borders = c.borders});
        const WindowInfo prompt = infoOf(editor, editor.display.promptWindow());
        EXPECT_EQ(prompt.top, 24);
        EXPECT_EQ(prompt.bottom, 24);
        EXPECT_EQ(prompt.left, 1);
        EXPECT_EQ(prompt.right, c.columns);
        const WindowInfo message = infoOf(editor, editor.display.messageWindow());
        EXPECT_EQ(message.top, 25);
        EXPECT_EQ(message.left, 1);
        // The message window ends at column 73 whatever the width, while the indicator follows the
        // right edge. At 80 columns it covers 74..80, seven cells. At 132 columns it covers
        // 126..132.
        EXPECT_EQ(message.right, 73);
        const WindowInfo indicator = infoOf(editor, editor.display.indicatorWindow());
        EXPECT_EQ(indicator.top, 25);
        EXPECT_EQ(indicator.left, c.columns - 6);
        EXPECT_EQ(indicator.right, c.columns);
        const WindowInfo primary = infoOf(editor, editor.primary->window);
        EXPECT_EQ(primary.top, 1);
        EXPECT_EQ(primary.bottom, 23);
        EXPECT_EQ(primary.right, c.columns);
        // With borders the top border takes a row of the primary window, so 23 rows leave 22 text
        // lines. Without borders all 23 rows hold text.
        EXPECT_EQ(primary.borders, c.borders ? border::kTop : 0);
        EXPECT_EQ(editor.primary->windowLines, c.borders ? 22 : 23);
        EXPECT_EQ(editor.primary->windowColumns, c.columns);
        // Half the text lines, rounded down: 23 gives 11, and 22 gives 11.
        EXPECT_EQ(editor.primary->halfHeight, editor.primary->windowLines / 2);
        // Row 24 belongs to the prompt, so a buffer may span rows 1..23 but not 1..24.
        EXPECT_FALSE(editor.display.bufferRowsAllowed(1, 24));
        EXPECT_TRUE(editor.display.bufferRowsAllowed(1, 23));
    }
}

TEST(EditorLayout, ColourModeGivesEachWindowItsColours) {
    struct Case {
        bool colour;
        int text, title, message, indicator;
    };
    const Case cases[] = {
        {false, 0x07, 0x07, 0x07, 0x07},
        {true, 0x02, 0x03, 0x04, 0x0A},  // green text, cyan border, red message, light green mode
    };
    // With borders, row 1 holds the title from column 3 and row 2 the first text line. Row 25
    // holds the message from column 1 and the mode indicator from column 74.
    for (const Case& c : cases) {
        EditorHarness editor({.colour = c.colour, .borders = true});
        editor.setLines(*editor.primary, {"text"});
        editor.messages.showText("note", 0);
        // Command key state gives the indicator visible text, so its cells carry the indicator
        // attribute rather than blanks.
        editor.display.refreshModeIndicator(key_mode::kCommandKeyState, key_mode::kInsertTyping, false);
        editor.screen.flush();
        EXPECT_EQ(editor.window.attribute(2, 1), c.text);
        EXPECT_EQ(editor.window.attribute(1, 3), c.title);
        EXPECT_EQ(editor.window.attribute(25, 1), c.message);
        EXPECT_EQ(editor.window.attribute(25, 74), c.indicator);
    }
}

TEST(EditorLayout, TitlesNameTheBufferAndItsFiles) {
    struct Case {
        bool verbose;
        bool modified;
        const char* input;   // null: no input file open
        const char* output;  // null: no output file open
        std::string title;
    };
    // Verbose titles mark a modified buffer with "(mod) ", short ones with "! ". When either file
    // is open, the name is followed by ":" and the input name (possibly empty). "->" and the
    // output name follow only when an output file is open.
    const Case cases[] = {
        {true, true, "C:\\WORK\\A.TXT", "C:\\WORK\\A.TXT", "(mod) MAIN:C:\\WORK\\A.TXT->C:\\WORK\\A.TXT"},
        {true, false, nullptr, "OUT.TXT", "MAIN:->OUT.TXT"},
        {true, false, "IN.TXT", nullptr, "MAIN:IN.TXT"},
        {true, false, nullptr, nullptr, "MAIN"},
        {false, true, "A.TXT", "A.TXT", "! A:A.TXT->A.TXT"},
        {true, false, nullptr, "C:\\A\\VERY\\LONG\\FOLDER\\NAME\\THAT\\GOES\\ON\\AND\\ON\\AND\\ON\\AGAIN\\FILE.TXT",
         "MAIN:->C:\\A\\VERY\\LONG\\FOLDER\\NAME\\THAT\\GOES\\ON\\AND\\ON\\AND\\ON\\AGAIN\\FILE"},  // cut at 71
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EditorHarness editor({.borders = true, .verbose = c.verbose});
        TextBuffer& b = *editor.primary;
        if (c.modified) b.flags |= TextBuffer::kModified;
        if (c.input) {
            b.flags |= TextBuffer::kInputOpen;
            // The display asks the host for the input file name, and the host looks it up by the
            // buffer's name.
            editor.host.inputNames[std::string(b.nameView())] = c.input;
        }
        if (c.output) {
            b.flags |= TextBuffer::kOutputOpen;
            b.outputFileName = c.output;
        }
        EXPECT_EQ(editor.display.bufferTitle(b), c.title);
        editor.display.refreshTitle(b);
        // The top border, the title from its third column.
        EXPECT_EQ(editor.row(1), std::string(2, '\xC4') + c.title + std::string(78 - c.title.size(), '\xC4'));
    }
}

// With no output file the caption is "NIB (" plus the host's current directory plus ")". An open
// output file on the primary buffer replaces it with that file's name.
TEST(EditorLayout, CaptionShowsTheOutputFileOrTheDirectoryAndStopsWhileExiting) {
    EditorHarness editor;
    editor.display.refreshTitle(*editor.primary);
    EXPECT_EQ(editor.window.caption, "NIB (C:\\WORK)");
    editor.primary->flags |= TextBuffer::kOutputOpen;
    editor.primary->outputFileName = "C:\\WORK\\A.TXT";
    editor.display.refreshTitle(*editor.primary);
    EXPECT_EQ(editor.window.caption, "C:\\WORK\\A.TXT");
    // Another buffer's title leaves the caption alone.
    editor.paste->flags |= TextBuffer::kOutputOpen;
    editor.paste->outputFileName = "P.TXT";
    editor.display.refreshTitle(*editor.paste);
    EXPECT_EQ(editor.window.caption, "C:\\WORK\\A.TXT");
    // While the host reports exiting, refreshing the primary's title no longer changes the
    // caption.
    editor.host.isExiting = true;
    editor.primary->outputFileName = "B.TXT";
    editor.display.refreshTitle(*editor.primary);
    EXPECT_EQ(editor.window.caption, "C:\\WORK\\A.TXT");
}

TEST(EditorLayout, EditingMarksTheTitleModified) {
    EditorHarness editor({.borders = true});
    editor.setLines(*editor.primary, {"abc"});
    EXPECT_EQ(editor.row(1).substr(0, 6), "\xC4\xC4MAIN");
    Record* record = location().record;
    // No refreshTitle call follows: inserting alone is enough to redraw row 1 with the modified
    // mark.
    EXPECT_EQ(insertText("x", 0, false, record), kov::kSuccess);
    EXPECT_EQ(editor.row(1).substr(0, 12), "\xC4\xC4(mod) MAIN");
    EXPECT_EQ(editor.row(2), "xabc");
}

// Lines read from a list, as the file layer reads them from a file.
class ListedInput : public InputRecords {
public:
    // Hands out the lines in order. Once all have been given, readRecord returns false on every
    // later call.
    explicit ListedInput(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool readRecord(std::string& text) override {
        if (next_ == lines_.size()) return false;
        text = lines_[next_++];
        return true;
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// The window pulls lines from the input file as it draws rows 3 and 4. When the reader reports the
// end, the title drops ":A.TXT", leaving "MAIN" and 74 fill cells.
TEST(EditorLayout, TheTitleLosesTheInputFileWhenTheWindowHasReadItAll) {
    EditorHarness editor({.borders = true});
    TextBuffer& b = *editor.primary;
    b.inputFile = std::make_unique<ListedInput>(std::vector<std::string>{"second", "third"});
    b.flags |= TextBuffer::kInputOpen;
    editor.host.inputNames["MAIN"] = "A.TXT";
    editor.display.refreshTitle(b);
    EXPECT_EQ(editor.row(1).substr(0, 12), "\xC4\xC4MAIN:A.TXT");
    redrawBuffer(editor.display, b);  // the rows read the lines they show
    EXPECT_EQ(editor.row(3), "second");
    EXPECT_EQ(editor.row(4), "third");
    EXPECT_EQ(editor.row(1), std::string(2, '\xC4') + "MAIN" + std::string(74, '\xC4'));
}

TEST(EditorLayout, ReservedBuffersMadeBeforeTheLayoutUseThePromptWindow) {
    EditorHarness editor;
    // A reserved buffer created after the harness's layout is given the prompt window straight
    // away.
    EXPECT_EQ(reservedBuffer(kUndeleteLine)->window, editor.display.promptWindow());
    RecordingWindow window;
    TestHost host;
    // A second screen and display over a fresh window and host. The reserved buffers themselves
    // still belong to the shared text model.
    ScreenManager screen(window);
    EditorDisplay display(screen, host);
    TextBuffer* early = reservedBuffer(kCountBuffer);  // the hooks still speak to the harness
    // -1 stands for a buffer that has no window yet.
    early->window = -1;
    ASSERT_EQ(display.layOut(*editor.primary), kov::kSuccess);
    // layOut hands the prompt window, one line high, to a reserved buffer that has none.
    EXPECT_EQ(early->window, display.promptWindow());
    EXPECT_EQ(early->windowLines, 1);
}

TEST(EditorLayout, BufferMenusListBuffersAndReservedOnesApart) {
    EditorHarness editor;
    createBuffer("NOTES", true);
    reservedBuffer(kCommandHistory);
    // Ordinary buffers get 0xCD00 plus their position: MAIN 0, PASTE 1, NOTES 2. The reserved
    // buffer continues the numbering at 3 but appears only in the internal list.
    const std::vector<BufferMenuItem> buffers = {
        {"MAIN", 0xCD00}, {"PASTE", 0xCD01}, {"NOTES", 0xCD02}};
    const std::vector<BufferMenuItem> internal = {{"_MSTR", 0xCD03}};
    EXPECT_EQ(editor.window.menuBuffers, buffers);
    EXPECT_EQ(editor.window.menuInternal, internal);
}

TEST(EditorLayout, WorkingSignAndModeIndicator) {
    EditorHarness editor;
    editor.display.beginWorking();
    // The sign is right-aligned in the indicator: 73 blanks, then "Working" from column 74.
    EXPECT_EQ(editor.row(25), std::string(73, ' ') + "Working");
    EXPECT_TRUE(editor.window.waitCursor);
    editor.display.endWorking();
    EXPECT_EQ(editor.row(25), "");
    EXPECT_FALSE(editor.window.waitCursor);
    // A program shows no sign of its own work.
    editor.host.programs = 1;
    editor.display.beginWorking();
    EXPECT_EQ(editor.row(25), "");
    EXPECT_FALSE(editor.window.waitCursor);

    struct Case {
        int shiftState;
        int typing;
        std::string shown;
    };
    // Keypad state with insert typing shows nothing, and overstrike shows "Change". Command key
    // state shows "Command" whatever the typing function. The raw shift states 3 and 1 are checked
    // as written.
    const Case cases[] = {
        {key_mode::kKeypadState, key_mode::kInsertTyping, ""},
        {key_mode::kKeypadState, key_mode::kOverstrikeTyping, "Change"},
        {key_mode::kCommandKeyState, key_mode::kOverstrikeTyping, "Command"},
        {3, key_mode::kInsertTyping, "Command"},
        {1, key_mode::kInsertTyping, ""},
    };
    for (const Case& c : cases) {
        editor.display.refreshModeIndicator(c.shiftState, c.typing, false);
        const std::string row = editor.row(25);
        // An empty expectation means row 25 is entirely blank after the refresh.
        EXPECT_EQ(row, c.shown.empty() ? "" : std::string(73, ' ') + c.shown) << c.shiftState;
    }
}

}  // namespace
}  // namespace nib
