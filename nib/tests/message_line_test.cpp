/*
 * Tests for the editor's message table and message line, driven through an EditorHarness whose
 * fake window, keys and host record rows, beeps, key reads, printed text and exits. The table is
 * checked by looking texts up by status code and by counting its rows per facility. The line is
 * checked by showing messages and reading rows 24 and 25 back. That covers the pause a second
 * message can force, and the paths taken when the host is silenced, running programs or exiting.
 */
#include "nib/engine/display/message_line.h"

#include <gtest/gtest.h>

#include "nib/engine/display/message_table.h"
#include "nib/engine/editor_status.h"
#include "nib/engine/screen/screen_status.h"
#include "nib/tests/harness/editor_harness.h"

namespace nib {
namespace {

using testing::EditorHarness;

// Codes that differ only in their leading hex digit find the same text, as the first two cases
// show. A code the table lacks comes back as "Error " followed by its eight hex digits in upper
// case. That holds whether the gap lies inside a facility's numbers or the facility is not the
// editor's.
TEST(MessageTable, CodesFindTheirTextsWhateverTheirSeverity) {
    struct Case {
        kov::Status code;
        std::string text;
    };
    const Case cases[] = {
        {0x40030000, "Internal confusion"},
        {0x30030000, "Internal confusion"},
        {0x3003003D, "String input not allowed from reserved buffer"},
        {0x30030028, "Invalid KEYDEF: No \"=\""},
        {0x30030047, "Record too long encountered"},
        {0x3003004C, "Out of unique extensions for temp files"},
        {0x3003004D, "Error 3003004D"},  // the number the table skips
        {0x1003004E, "Quits are not allowed in programs"},
        {0x30030056, "There is no text at this level"},
        {0x30030057, "Error 30030057"},
        {status::kInvalidWindowSet, "Invalid window set number specified"},
        {status::kInvalidRows, "Invalid top or bottom Line number specified"},
        {0x400C0006, "Passed buffer is too small"},
        {0x300C0008, "Invalid date value"},
        {0x30010005, "File does not exist"},
        {0x30010008, "Insufficient disk space for file"},
        {status::kInsufficientMemory, "Insufficient memory for allocation"},
        {0x300101B7, "Operation cancelled"},
        {0x30010001, "Error 30010001"},
        {0x300A0001, "Error 300A0001"},  // another program's facility
    };
    // The code is printed in hex on failure because the cases carry no labels of their own.
    for (const Case& c : cases) EXPECT_EQ(messageText(c.code), c.text) << std::hex << c.code;
    // The counts are indexed by facilityOf, so they hold only while it returns values below 256.
    // Adding or removing a table row changes one of the four totals checked below.
    std::size_t perFacility[256] = {};
    for (const kov::MessageRow& row : editorMessages()) ++perFacility[kov::facilityOf(row.status)];
    EXPECT_EQ(perFacility[3], 86u);
    EXPECT_EQ(perFacility[4], 13u);
    EXPECT_EQ(perFacility[12], 2u);
    EXPECT_EQ(perFacility[1], 180u);
}

TEST(MessageLine, MessagesAppearOnTheBottomRowAndSevereOnesBeep) {
    EditorHarness editor;
    editor.messages.showMessage(status::kRecordTooLong);
    EXPECT_EQ(editor.row(25), "Record too long encountered");
    // Record-too-long shows without a beep while internal confusion beeps, so the beep depends on
    // the code rather than on every message.
    EXPECT_EQ(editor.window.beeps, 0);
    // The message is kept for one keystroke, so a single clearAfterKeystroke call then blanks the
    // row.
    EXPECT_EQ(editor.messages.keepCount(), 1);
    editor.messages.clearAfterKeystroke();
    EXPECT_EQ(editor.row(25), "");
    editor.messages.showMessage(status::kInternalConfusion);
    EXPECT_EQ(editor.row(25), "Internal confusion");
    EXPECT_EQ(editor.window.beeps, 1);
    // No key was queued and none is read: the second message does not pause because the first one
    // was already cleared.
    EXPECT_EQ(editor.keys.keysRead, 0);
    // The caret goes back to the buffer's window.
    EXPECT_EQ(editor.caret(), std::make_pair(1, 1));
}

TEST(MessageLine, ASecondMessageWaitsForAKeyWhileTheFirstIsUnread) {
    struct Case {
        int keepCount;  // of a text shown first
        bool pauses;
    };
    // Only a first text with a keep count of one makes the second message wait; for zero and two
    // it is replaced at once. The beep belongs to the pause, since record-too-long does not beep
    // on its own. Afterwards row 24 is blank again.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.keepCount);
        EditorHarness editor;
        // The 'x' is queued first so that a pause has a key to read; in the cases that do not
        // pause it stays unread.
        editor.press({0, 'x'});
        editor.messages.showText("first", c.keepCount);
        editor.messages.showMessage(status::kRecordTooLong);
        EXPECT_EQ(editor.keys.keysRead, c.pauses ? 1 : 0);
        EXPECT_EQ(editor.window.beeps, c.pauses ? 1 : 0);
        EXPECT_EQ(editor.row(25), "Record too long encountered");
        EXPECT_EQ(editor.row(24), "");
    }
}

// The screen at the moment the pause reads its key.
class PauseWatcher : public testing::ScriptedKeys {
public:
    explicit PauseWatcher(testing::RecordingWindow& window) : window_(window) {}
    // Records rows 24 and 25 at the moment the pause asks for a key, and always answers 'x', so
    // each pause ends after one read.
    std::optional<KeyEvent> readKey() override {
        promptRow = window_.row(24);
        messageRow = window_.row(25);
        return KeyEvent{0, 'x'};
    }
    std::string promptRow, messageRow;

private:
    testing::RecordingWindow& window_;
};

TEST(MessageLine, ThePauseShowsPressAKeyBelowTheUnreadMessage) {
    EditorHarness editor;
    PauseWatcher keys(editor.window);
    // This MessageLine draws on the harness display but reads its keys from the watcher, so the
    // watcher sees the screen in the middle of the pause.
    MessageLine messages(editor.display, keys);
    messages.showMessage(status::kRecordTooLong);
    messages.showMessage(status::kInternalConfusion);
    EXPECT_EQ(keys.promptRow, "Press a key...");
    EXPECT_EQ(keys.messageRow, "Record too long encountered");
    // Once the key is read, the prompt row is blanked and the second message replaces the first.
    EXPECT_EQ(editor.row(24), "");
    EXPECT_EQ(editor.row(25), "Internal confusion");
}

TEST(MessageLine, SilencedProgramsAndExitingChangeWhereMessagesGo) {
    {
        EditorHarness editor;
        // A silenced host gets neither the text nor the beep, even for a message that beeps
        // otherwise.
        editor.host.silenced = true;
        editor.messages.showMessage(status::kInternalConfusion);
        EXPECT_EQ(editor.row(25), "");
        EXPECT_EQ(editor.window.beeps, 0);
    }
    {
        EditorHarness editor;
        // With programs running, showing a message ends one of them, and the text still reaches
        // row 25.
        editor.host.programs = 2;
        editor.messages.showMessage(status::kRecordTooLong);
        EXPECT_EQ(editor.host.programsEnded, 1);
        EXPECT_EQ(editor.row(25), "Record too long encountered");
    }
    {
        EditorHarness editor;
        // While exiting, the text goes to the host's printed output, indented four spaces between
        // line breaks, and not to the screen.
        editor.host.isExiting = true;
        editor.messages.showMessage(status::kRecordTooLong);
        EXPECT_EQ(editor.row(25), "");
        ASSERT_EQ(editor.host.printed.size(), 1u);
        EXPECT_EQ(editor.host.printed[0], "\r\n    Record too long encountered\r\n");
    }
}

TEST(MessageLine, FatalErrorsShowTheTextBeepAndEndTheEditor) {
    {
        EditorHarness editor;
        // The fatal path shows the text and beeps, then asks the host for a forced exit with the
        // same code rather than an application end.
        editor.messages.fatalError(status::kInsufficientMemory);
        EXPECT_EQ(editor.window.row(25), "Insufficient memory for allocation");
        EXPECT_EQ(editor.window.beeps, 1);
        EXPECT_EQ(editor.host.forcedExits, std::vector<kov::Status>{status::kInsufficientMemory});
        EXPECT_TRUE(editor.host.applicationEnds.empty());
    }
    {
        EditorHarness editor;
        // When already exiting, the fatal error ends the application instead. It prints the bare
        // text with one trailing line break, without the indent that showMessage uses.
        editor.host.isExiting = true;
        editor.messages.fatalError(status::kInsufficientMemory);
        EXPECT_TRUE(editor.host.forcedExits.empty());
        EXPECT_EQ(editor.host.applicationEnds, std::vector<kov::Status>{status::kInsufficientMemory});
        EXPECT_EQ(editor.host.printed, std::vector<std::string>{"Insufficient memory for allocation\r\n"});
    }
    {
        // The text model's fatal errors come through the hooks.
        EditorHarness editor;
        // The call goes through hooks() alone, yet the forced exit reaches the harness host, the
        // same as a direct fatalError.
        hooks().fatalError(status::kRecordTooLongFatal);
        EXPECT_EQ(editor.host.forcedExits, std::vector<kov::Status>{status::kRecordTooLongFatal});
    }
}

}  // namespace
}  // namespace nib
