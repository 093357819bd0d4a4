// The editor window's menu bar, walked item by item: every text as it
// stands and what choosing it delivers to the editing thread; the buffer
// lists filled from the editing thread; the file items' dialogs.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "nib/platform/key_feed.h"
#include "nib/platform/nib_window.h"

namespace nib {
namespace {

// A sub-menu that lists the buffers rather than fixed items.
constexpr int kBufferList = -1;

// One leaf the menu walk should find. The array must list leaves in the order the walk meets them,
// since the test compares the two position by position.
struct ExpectedItem {
    const char* path;  // menu texts from the bar down, joined by "/"
    // The function code the item delivers, or kBufferList for a sub-menu that lists buffers and so
    // has no fixed items.
    int code;
    // The count sent with the code, or nullopt when the item sends none. For example, "Split 1/2"
    // sends 2 and "Run repeatedly" sends 999999999.
    std::optional<std::int32_t> count;
    // Text sent with the command, empty for most items. The "Find file to" items carry the chosen
    // file's path instead, which the test supplies.
    const char* text;
};

// The whole tree in menu order. "Move left in buffer ring" goes to the left
// (0x52) and "Forget modifications" forgets them (0x103).
// clang-format off
const ExpectedItem kExpected[] = {
    {"Files/Edit", 0x49, std::nullopt, ""},
    {"Files/Include", 0x47, std::nullopt, ""},
    {"Files/Inspect in separate buffer", 0xF3, std::nullopt, ""},
    {"Files/Open output file", 0x48, std::nullopt, ""},
    {"Files/Write buffer to output file", 0x4C, std::nullopt, ""},
    {"Files/Change directory", 0xCE, std::nullopt, ""},
    {"Files/Find file to/Edit", 0x134, std::nullopt, ""},
    {"Files/Find file to/Include", 0x133, std::nullopt, ""},
    {"Files/Find file to/Inspect in separate buffer", 0x135, std::nullopt, ""},
    {"Files/Find file to/Delete", 0x137, std::nullopt, ""},
    {"Files/Advanced/Cancel output file", 0x4B, std::nullopt, ""},
    {"Files/Advanced/Close input file", 0x4A, std::nullopt, ""},
    {"Files/Advanced/Insert filenames into text", 0xE7, std::nullopt, ""},
    {"Files/Advanced/Finish this edit window", 0x4C, std::nullopt, ""},
    {"Files/Advanced/Record I/O modes/UNIX (LF only) input file", 0xC2, std::nullopt, ""},
    {"Files/Advanced/Record I/O modes/DOS (CR/LF) input file", 0xC2, 0, ""},
    {"Files/Advanced/Record I/O modes/UNIX (LF only) output file", 0xC3, std::nullopt, ""},
    {"Files/Advanced/Record I/O modes/DOS (CR/LF) output file", 0xC3, 0, ""},
    {"Files/Advanced/Record I/O modes/Fixed deblocking (binary file)", 0xF5, std::nullopt, ""},
    {"Exit/Exit", 0x24, std::nullopt, ""},
    {"Exit/Exit, save journal file", 0x24, std::nullopt, "/SAVE"},
    {"Exit/Quit", 0x23, std::nullopt, ""},
    {"Exit/Quit, save journal file", 0x23, std::nullopt, "/SAVE"},
    {"Buffer/Create new buffer", 0x4E, std::nullopt, ""},
    {"Buffer/Move to different buffer", 0x125, std::nullopt, ""},
    {"Buffer/Erase buffer, cancel files", 0xF2, std::nullopt, ""},
    {"Buffer/Delete buffer", 0xF1, std::nullopt, ""},
    {"Buffer/Move right in buffer ring", 0x51, std::nullopt, ""},
    {"Buffer/Move left in buffer ring", 0x52, std::nullopt, ""},
    {"Buffer/Show list of editing buffers", 0xB0, std::nullopt, ""},
    {"Buffer/Forget modifications", 0x103, std::nullopt, ""},
    {"Buffer/Split/Split 1/2", 0x4F, 2, ""},
    {"Buffer/Split/Split 2/3", 0x4F, 3, ""},
    {"Buffer/Split/Split 3/4", 0x4F, 4, ""},
    {"Buffer/Split/Split 4/5", 0x4F, 5, ""},
    {"Buffer/Move to", kBufferList, std::nullopt, ""},
    {"Move/Section in current direction", 0x64, std::nullopt, ""},
    {"Move/Section down", 0x100, std::nullopt, ""},
    {"Move/By section up", 0xA6, std::nullopt, ""},
    {"Move/Full page down", 0x77, std::nullopt, ""},
    {"Move/Full page up", 0x78, std::nullopt, ""},
    {"Move/Next ^L in current direction", 0x6E, std::nullopt, ""},
    {"Move/Beginning of next line in current direction", 0x2C, std::nullopt, ""},
    {"Move/Beginning of next line down", 0x2B, std::nullopt, ""},
    {"Move/Beginning of next line up", 0x2A, std::nullopt, ""},
    {"Move/To a specific line number", 0x46, std::nullopt, ""},
    {"Move/Through percent of records", 0xF8, std::nullopt, ""},
    {"Move/Start of current line", 0x102, std::nullopt, ""},
    {"Move/End of current line", 0xFD, std::nullopt, ""},
    {"Move/Top of buffer", 0x31, std::nullopt, ""},
    {"Move/Bottom of buffer", 0x32, std::nullopt, ""},
    {"Move/By word", 0x40, std::nullopt, ""},
    {"Move/Direction/Forward toward bottom", 0x2D, std::nullopt, ""},
    {"Move/Direction/Backward toward top", 0x2E, std::nullopt, ""},
    {"Move/Bookmarks/Remember (numbered) location", 0x80, std::nullopt, ""},
    {"Move/Bookmarks/Return to (numbered) location", 0x81, std::nullopt, ""},
    {"Move/To editing window", kBufferList, std::nullopt, ""},
    {"Search/Search for text", 0x62, std::nullopt, ""},
    {"Search/Search for text, delete", 0x9A, std::nullopt, ""},
    {"Search/Next occurence", 0x63, std::nullopt, ""},
    {"Search/Pattern search", 0xEC, std::nullopt, ""},
    {"Search/Find matching {} [] ()", 0xE6, std::nullopt, ""},
    {"Search/Search and replace", 0xC8, std::nullopt, ""},
    {"Search/Preferences/Case sensitive", 0xAE, 1, ""},
    {"Search/Preferences/Not case sensitive", 0xAE, 0, ""},
    {"Search/Preferences/Replaced text matches case of original", 0xDC, 1, ""},
    {"Search/Preferences/Replaced text does not match case of original", 0xDC, 0, ""},
    {"Search/Preferences/Position to start of target", 0xAF, 0, ""},
    {"Search/Preferences/Position past end of target", 0xAF, 1, ""},
    {"Search/Preferences/Stop at ^L page markers", 0xF6, 1, ""},
    {"Search/Preferences/Go past ^L page markers", 0xF6, 0, ""},
    {"Cut/Begin selecting cut region", 0x56, std::nullopt, ""},
    {"Cut/Unselect cut region", 0x57, std::nullopt, ""},
    {"Cut/Cut and replace", 0x121, std::nullopt, ""},
    {"Cut/Cut and append", 0x122, std::nullopt, ""},
    {"Cut/Copy and replace", 0x123, std::nullopt, ""},
    {"Cut/Copy and append", 0x124, std::nullopt, ""},
    {"Cut/Characters/Cut and replace", 0x12B, std::nullopt, ""},
    {"Cut/Characters/Cut and append", 0x12C, std::nullopt, ""},
    {"Cut/Characters/Copy and replace", 0x12D, std::nullopt, ""},
    {"Cut/Characters/Copy and append", 0x12E, std::nullopt, ""},
    {"Cut/Lines/Cut and replace", 0x12F, std::nullopt, ""},
    {"Cut/Lines/Cut and append", 0x130, std::nullopt, ""},
    {"Cut/Lines/Copy and replace", 0x131, std::nullopt, ""},
    {"Cut/Lines/Copy and append", 0x132, std::nullopt, ""},
    {"Paste/Paste", 0x59, std::nullopt, ""},
    {"Paste/Paste specified buffer", 0x9E, std::nullopt, ""},
    {"Paste/Vertical paste", 0xE1, std::nullopt, ""},
    {"Paste/Vertical paste of specified buffer", 0xE2, std::nullopt, ""},
    {"Paste/Select paste buffer", 0x55, std::nullopt, ""},
    {"Paste/Preferences/Position to end of pasted text", 0xEF, 0, ""},
    {"Paste/Preferences/Position to begin of pasted text", 0xEF, 1, ""},
    {"Paste/Preferences/Keyboard cut clears paste buffer", 0xA1, 0, ""},
    {"Paste/Preferences/Keyboard cut appends to paste buffer", 0xA1, 1, ""},
    {"Insert/ASCII character whose code is numeric arg", 0x67, std::nullopt, ""},
    {"Insert/Digit sequence for number buffer", 0x36, std::nullopt, ""},
    {"Insert/Digit sequence for specified character", 0x90, std::nullopt, ""},
    {"Insert/Input file name", 0xE8, std::nullopt, "INFILE"},
    {"Insert/Output file name", 0xE8, std::nullopt, "OUTFILE"},
    {"Insert/Date", 0xE8, std::nullopt, "DATE"},
    {"Insert/Day of the month", 0xE8, std::nullopt, "DAY"},
    {"Insert/Month (full name)", 0xE8, std::nullopt, "MONTH"},
    {"Insert/Month (abbreviation)", 0xE8, std::nullopt, "MON3"},
    {"Insert/Year", 0xE8, std::nullopt, "YEAR"},
    {"Delete/Word(s)", 0x41, std::nullopt, ""},
    {"Delete/Line(s)", 0x27, std::nullopt, ""},
    {"Delete/To end of line(s)", 0x28, std::nullopt, ""},
    {"Delete/To beginning of line(s)", 0x43, std::nullopt, ""},
    {"Delete/To bottom of screen", 0xDF, std::nullopt, ""},
    {"Delete/To top of screen", 0xDE, std::nullopt, ""},
    {"Delete/To bottom of window", 0xA3, std::nullopt, ""},
    {"Delete/To top of window", 0xA2, std::nullopt, ""},
    {"Delete/Up to search string", 0xA5, std::nullopt, ""},
    {"Delete/Everything in buffer", 0x3C, std::nullopt, ""},
    {"Delete/Undelete/Characters", 0x72, std::nullopt, ""},
    {"Delete/Undelete/Words", 0x73, std::nullopt, ""},
    {"Delete/Undelete/Lines", 0x71, std::nullopt, ""},
    {"Text/Fill paragraph", 0x6F, std::nullopt, ""},
    {"Text/Set word wrap", 0xD8, std::nullopt, ""},
    {"Text/Set tab stops", 0xD7, std::nullopt, ""},
    {"Text/Upper case", 0x79, std::nullopt, ""},
    {"Text/Lower case", 0x7A, std::nullopt, ""},
    {"Text/Center current line", 0xBD, std::nullopt, ""},
    {"Text/Begin new line matching indendation", 0xA8, std::nullopt, ""},
    {"Text/Fill to specified character", 0x92, std::nullopt, ""},
    {"Text/Duplicate/Character to left of cursor", 0x7B, std::nullopt, ""},
    {"Text/Duplicate/Character above cursor", 0xAA, std::nullopt, ""},
    {"Text/Duplicate/Line", 0x7C, std::nullopt, ""},
    {"Learn/Begin program", 0x3D, std::nullopt, ""},
    {"Learn/End program", 0x3E, std::nullopt, ""},
    {"Learn/Run program", 0x3F, std::nullopt, ""},
    {"Learn/Run repeatedly", 0x3F, 999999999, ""},
    {"Learn/Select program name", 0x45, std::nullopt, ""},
    {"Learn/Run named program", 0x44, std::nullopt, ""},
    {"Learn/Run file", 0xB2, std::nullopt, ""},
    {"Learn/Exit if argument > 0", 0x136, std::nullopt, ""},
    {"Learn/Preferences/Update screen during execution", 0xAD, 1, ""},
    {"Learn/Preferences/Update screen after completion", 0xAD, 0, ""},
    {"Numeric argument/Set value/Specify the value", 0x126, std::nullopt, ""},
    {"Numeric argument/Set value/Use digit string at editing location", 0x89, std::nullopt, ""},
    {"Numeric argument/Set value/Use ASCII value at editing location", 0x8A, std::nullopt, ""},
    {"Numeric argument/Set value/ASCII value of character typed", 0x11E, std::nullopt, ""},
    {"Numeric argument/Set value/Length of line to right of cursor", 0x88, std::nullopt, ""},
    {"Numeric argument/Set value/Occurences of character in line", 0x98, std::nullopt, ""},
    {"Numeric argument/Set value/Use value of number buffer", 0x35, std::nullopt, ""},
    {"Numeric argument/Set value/From here to specified text", 0xA4, std::nullopt, ""},
    {"Numeric argument/Set value/Length of next word", 0xE4, std::nullopt, ""},
    {"Numeric argument/Set value/Compare text with search string", 0xFF, std::nullopt, ""},
    {"Numeric argument/Set value/Repeat substitute inside program", 0xF7, std::nullopt, ""},
    {"Numeric argument/Set value/Line number", 0x96, std::nullopt, ""},
    {"Numeric argument/Set value/Column number", 0x95, std::nullopt, ""},
    {"Numeric argument/Use value/Display value", 0x8B, std::nullopt, ""},
    {"Numeric argument/Use value/Display value register", 0x3B, std::nullopt, ""},
    {"Numeric argument/Use value/Set value register", 0x34, std::nullopt, ""},
    {"Numeric argument/Use value/Add to value register", 0x37, std::nullopt, ""},
    {"Numeric argument/Use value/Multiply value register by value", 0x39, std::nullopt, ""},
    {"Numeric argument/Use value/Divide value register by value", 0x3A, std::nullopt, ""},
    {"Numeric argument/Use value/Insert value register into text", 0x36, std::nullopt, ""},
    {"Numeric argument/Use value/Add to numeric text", 0x83, std::nullopt, ""},
    {"Numeric argument/Use value/Subtract from numeric text", 0x82, std::nullopt, ""},
    {"Numeric argument/Use value/Multiply numeric text by value", 0x85, std::nullopt, ""},
    {"Numeric argument/Use value/Divide numeric text by value", 0x84, std::nullopt, ""},
    {"Numeric argument/Display value register", 0x3B, std::nullopt, ""},
    {"Numeric argument/Set radix", 0x91, std::nullopt, ""},
    {"Numeric argument/Select value register (1-10)", 0x33, std::nullopt, ""},
    {"Numeric argument/Set field width", 0xBC, std::nullopt, ""},
    {"Numeric argument/Monetary format", 0xC9, std::nullopt, ""},
    {"Help/Help topics", 0xF4, std::nullopt, ""},
};
// clang-format on

struct FoundItem {
    // Menu texts from the bar down, joined by "/".
    std::string path;
    // Null marks an empty sub-menu, which the tests take to be a buffer list.
    QAction* action;
};

// Depth-first in menu order, appending "/" and each item's text. "Files" leads to "Files/Find file
// to", whose leaves are "Files/Find file to/Edit" and so on. A sub-menu with items is not an entry
// itself. An empty one is recorded with a null action, and the recursion into it then adds
// nothing.
void walk(QMenu& menu, const std::string& path, std::vector<FoundItem>& found) {
    for (QAction* action : menu.actions()) {
        const std::string item = path + "/" + action->text().toStdString();
        if (action->menu() != nullptr) {
            // A sub-menu with no fixed items is a buffer list.
            if (action->menu()->actions().isEmpty()) found.push_back({item, nullptr});
            // Once buffer lists have been filled they are no longer empty, so the walk records
            // their entries ("Buffer/Move to/MAIN") in place of the null marker.
            walk(*action->menu(), item, found);
        } else {
            found.push_back({item, action});
        }
    }
}

// Top-level actions without a menu are skipped. Each path starts with the top menu's text, with no
// leading slash.
std::vector<FoundItem> walkMenuBar(QMenuBar& bar) {
    std::vector<FoundItem> found;
    for (QAction* top : bar.actions()) {
        if (top->menu() != nullptr) walk(*top->menu(), top->text().toStdString(), found);
    }
    return found;
}

// Members are built in declaration order, so the ring exists before the feed that is handed it,
// and the feed before the window.
struct Window {
    KeystrokeRing ring;
    KeyFeed feed{ring};
    NibWindow window{feed};
};

// The chooser stub records each dialog title, marking the ones that allow a new name, and always
// answers with the same path.
TEST(MenuBar, EveryItemShowsItsTextAndDeliversItsCommand) {
    Window w;
    std::vector<std::string> asked;
    w.window.menus().setFileChooser([&](const QString& title, bool mayBeNew) -> std::optional<QString> {
        asked.push_back(title.toStdString() + (mayBeNew ? " (new allowed)" : ""));
        return QString("/tmp/chosen.txt");
    });
    const std::vector<FoundItem> found = walkMenuBar(*w.window.menuBar());
    // Asserted first, so a missing or extra item stops the test before the loop indexes both lists
    // side by side.
    ASSERT_EQ(found.size(), std::size(kExpected));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const ExpectedItem& expected = kExpected[i];
        SCOPED_TRACE(expected.path);
        EXPECT_EQ(found[i].path, expected.path);
        if (expected.code == kBufferList) {
            // A buffer list has no action of its own to trigger.
            EXPECT_EQ(found[i].action, nullptr);
            continue;
        }
        ASSERT_NE(found[i].action, nullptr);
        // The command is expected in the ring as soon as trigger returns, with no event processing
        // in between.
        found[i].action->trigger();
        // An empty ring gives nullopt, which fails the assertion for an item that delivered
        // nothing.
        const std::optional<MenuCommand> command = w.ring.takeMenuCommand();
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->code, expected.code);
        EXPECT_EQ(command->count, expected.count);
        // The file items of "Find file to" carry the name chosen in the dialog.
        const bool dialog = std::string(expected.path).starts_with("Files/Find file to/");
        EXPECT_EQ(command->text, dialog ? std::string("/tmp/chosen.txt") : std::string(expected.text));
        // Exactly one command per item: a second take must find the ring empty.
        EXPECT_FALSE(w.ring.takeMenuCommand().has_value());
    }
    // Only the four "Find file to" items opened the chooser, in menu order, and only Edit allowed
    // a name that does not yet exist. The other file items, such as "Files/Edit", deliver their
    // code without asking.
    EXPECT_EQ(asked, (std::vector<std::string>{"Edit (new allowed)", "Include", "Inspect in separate buffer", "Delete"}));
}

// The chooser returns an empty optional, as a cancelled dialog would, for every title.
TEST(MenuBar, ACancelledFileDialogDeliversNothing) {
    Window w;
    w.window.menus().setFileChooser([](const QString&, bool) { return std::optional<QString>(); });
    // Only the four dialog items are triggered. With each cancelled, the ring must stay empty.
    for (const FoundItem& item : walkMenuBar(*w.window.menuBar())) {
        if (item.path.starts_with("Files/Find file to/")) item.action->trigger();
    }
    EXPECT_FALSE(w.ring.takeMenuCommand().has_value());
}

// The buffer lists as the editing thread hands them over: both lists show
// the buffers, the reserved ones under "Internal"; a new handover replaces
// the old entries.
TEST(MenuBar, BufferListsFollowTheBuffers) {
    Window w;
    const std::vector<BufferMenuItem> first{{"MAIN", 0xCD01}, {"PASTE", 0xCD02}, {"NOTES", 0xCD03}};
    const std::vector<BufferMenuItem> reserved{{"_UNDL", 0xCD04}};
    // The handover reaches the window through the event loop, so processEvents lets it apply
    // before the next step.
    w.window.seam().setBufferMenus(first, reserved);
    QCoreApplication::processEvents();
    const std::vector<BufferMenuItem> second{{"MAIN", 0xCD01}, {"PASTE", 0xCD02}};
    // Two handovers are queued before events are processed again. The later one, identical to the
    // first, decides what the menus show, so both lists end with three buffers and an Internal
    // sub-menu.
    w.window.seam().setBufferMenus(second, {});
    w.window.seam().setBufferMenus(first, reserved);
    QCoreApplication::processEvents();

    std::vector<std::string> listed;
    for (const FoundItem& item : walkMenuBar(*w.window.menuBar())) {
        // Only actions whose data is 0xCD00 or above are kept, which leaves the buffer entries and
        // skips the fixed items and the null buffer-list markers.
        if (item.action == nullptr || item.action->data().toInt() < 0xCD00) continue;
        listed.push_back(item.path);
        item.action->trigger();
    }
    // Each list shows the three buffers and then the reserved one under "Internal", giving eight
    // entries over two lists.
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "Buffer/Move to/MAIN", "Buffer/Move to/PASTE", "Buffer/Move to/NOTES",
                          "Buffer/Move to/Internal/_UNDL",
                          "Move/To editing window/MAIN", "Move/To editing window/PASTE",
                          "Move/To editing window/NOTES", "Move/To editing window/Internal/_UNDL"}));
    std::vector<MenuCommand> delivered;
    while (std::optional<MenuCommand> command = w.ring.takeMenuCommand()) delivered.push_back(*command);
    // One command per triggered entry, in the order triggered.
    ASSERT_EQ(delivered.size(), 8u);
    // The data value splits into the code and the count: NOTES at 0xCD03 delivers code 0xCD with
    // count 3. The last entry, _UNDL in the second list at 0xCD04, gives 0xCD with count 4.
    EXPECT_EQ(delivered[2], (MenuCommand{0xCD, 3, {}}));
    EXPECT_EQ(delivered[7], (MenuCommand{0xCD, 4, {}}));
}

// Alt alone does not move the keyboard into the menu bar: the letter typed
// after it still reaches the editor.
TEST(MenuBar, AltStaysWithTheEditor) {
    Window w;
    // The window is shown and made active so that the simulated keys reach a focused widget.
    w.window.show();
    QApplication::setActiveWindow(&w.window);
    w.window.cells()->setFocus();
    QTest::keyClick(w.window.cells(), Qt::Key_Alt);
    // Sent to whatever holds focus after the Alt click. If Alt had moved focus to the menu bar,
    // the letter would go there and never reach the ring.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    std::vector<std::uint8_t> codes;
    while (std::optional<std::uint8_t> code = w.ring.pop()) codes.push_back(*code);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 0x1E), codes.end());  // the A key's press
}

}  // namespace
}  // namespace nib
