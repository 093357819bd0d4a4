// The window's own keys and the mouse, on the offscreen platform, connected
// in Telnet mode to a recording connection: copy, paste and scrolling back
// never reach the host, pasted text does, and text selected with the mouse
// and copied comes back from a paste as the bytes the host showed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "window_rig.h"

namespace kov::gui {
namespace {

class ClipboardTest : public ::testing::Test, protected testing::WindowRig {
protected:
    explicit ClipboardTest(gc::HostProfile profile = gc::HostProfile::Kov32)
        : WindowRig(ConnectRequest{"lab", "127.0.0.1:1", true, profile}) {
        // Ends the connect with success so typed keys and pastes go out on the next tick. The
        // clipboard is cleared so the paste keys in the first test find nothing to send.
        driver.connectEnded({kSuccess, 0});
        QGuiApplication::clipboard()->clear();
    }
    // The modifier keys down, the key pressed and released, the modifiers
    // up, as the keyboard sends them.
    void type(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
        std::vector<int> held;
        if (modifiers & Qt::ControlModifier) held.push_back(Qt::Key_Control);
        if (modifiers & Qt::ShiftModifier) held.push_back(Qt::Key_Shift);
        for (int modifier : held) send(QEvent::KeyPress, modifier, modifiers);
        send(QEvent::KeyPress, key, modifiers, text);
        send(QEvent::KeyRelease, key, modifiers, text);
        for (int modifier : held) send(QEvent::KeyRelease, modifier, modifiers);
    }
    void send(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
        QKeyEvent event(type, key, modifiers, text);
        QApplication::sendEvent(&window.cellWidget(), &event);
    }
    void click(QEvent::Type type, int row, int column, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at = window.cellWidget().cellGeometry().cellRect(row, column).center();
        // On a release the button is no longer held, as Qt reports it. On press, double click and
        // move it is held, which turns a move into a drag.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, window.cellWidget().mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(&window.cellWidget(), &event);
    }
    // The tick moves queued output to the recording connection. Clearing it leaves each check only
    // the bytes sent since the last one.
    std::string sentAfterTick() {
        driver.tick();
        std::string sent = connector.sent;
        connector.sent.clear();
        return sent;
    }
    // The bytes go straight into the receive ring as if from the host. Whatever the client answers
    // during the tick is dropped so it cannot reach later checks.
    void hostShows(std::string_view text) {
        for (char byte : text) driver.dataPath().receivePath().ring.push(static_cast<std::uint8_t>(byte));
        driver.tick();
        connector.sent.clear();
    }
};

TEST_F(ClipboardTest, TheWindowsOwnKeysNeverReachTheHost) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::string sent;
    };
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Plain Ctrl+C must still reach the host as byte 3. The keys become the window's own only with
    // Shift added, or with Shift alone on Insert and the page keys.
    const Case cases[] = {
        {"Ctrl+C goes to the host", Qt::Key_C, Qt::ControlModifier, "\x03"},
        {"Ctrl+Shift+C copies", Qt::Key_C, ctrlShift, ""},
        {"Ctrl+Shift+V pastes (an empty clipboard)", Qt::Key_V, ctrlShift, ""},
        {"Shift+Insert pastes", Qt::Key_Insert, Qt::ShiftModifier, ""},
        {"Shift+PageUp scrolls back", Qt::Key_PageUp, Qt::ShiftModifier, ""},
        {"Shift+PageDown scrolls on", Qt::Key_PageDown, Qt::ShiftModifier, ""},
    };
    for (const Case& c : cases) {
        type(c.key, c.modifiers);
        EXPECT_EQ(sentAfterTick(), c.sent) << c.name;
    }
}

TEST_F(ClipboardTest, PasteKeysSendTheClipboardAsTyped) {
    const std::pair<int, Qt::KeyboardModifiers> pasteKeys[] = {
        {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Insert, Qt::ShiftModifier},
    };
    // é has no ASCII byte and the line end is a bare newline, so the expected bytes show both
    // conversions.
    QGuiApplication::clipboard()->setText("echo h\u00e9\nls");
    for (auto [key, modifiers] : pasteKeys) {
        type(key, modifiers);
        EXPECT_EQ(sentAfterTick(), "echo h\x82\rls");  // code page 437, Enter for the line end
    }
    // Once the host turns bracketed paste on, the same paste comes wrapped in the start and end
    // markers.
    hostShows("\x1b[?2004h");
    type(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sentAfterTick(), "\x1b[200~echo h\x82\rls\x1b[201~");
}

TEST_F(ClipboardTest, ASelectionCopiedAndPastedComesBackAsTheSameBytes) {
    // Holds two high bytes and an accented letter in code page 437. The copy must turn them into
    // Unicode and the paste must turn them back into the same bytes.
    const std::string shown = "cd /usr/lib \xC4\xC4 caf\x82";
    hostShows(shown);
    // A double click takes the word, a triple click the line.
    click(QEvent::MouseButtonPress, 0, 5);
    click(QEvent::MouseButtonRelease, 0, 5);
    click(QEvent::MouseButtonDblClick, 0, 5);
    click(QEvent::MouseButtonRelease, 0, 5);
    type(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "/usr/lib");
    // A further press on the same cell right after the double click counts as the third click and
    // selects the whole line.
    click(QEvent::MouseButtonPress, 0, 5);
    click(QEvent::MouseButtonRelease, 0, 5);
    type(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("cd /usr/lib \u2500\u2500 caf\u00e9"));
    type(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sentAfterTick(), shown);
    // A drag selects by character; a middle click pastes.
    click(QEvent::MouseButtonPress, 0, 3);
    click(QEvent::MouseMove, 0, 5);
    click(QEvent::MouseButtonRelease, 0, 5);
    type(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    click(QEvent::MouseButtonPress, 0, 0, Qt::MiddleButton);
    EXPECT_EQ(sentAfterTick(), "/us");
}

TEST_F(ClipboardTest, TheScrollBarAndTheWheelMoveOverTheScrollback) {
    std::string lines;
    // rows + 4 lines, each ending in CR LF, leave the cursor on a blank line below them. That
    // makes rows + 5 lines in all, five of them above the screen, hence a maximum of 5.
    for (int line = 0; line < driver.model().rows() + 4; ++line) lines += "line " + std::to_string(line) + "\r\n";
    hostShows(lines);
    QScrollBar& bar = window.scrollBar();
    EXPECT_EQ(bar.maximum(), 5);
    EXPECT_EQ(bar.value(), 5);  // the live screen
    const QPointF at(5, 5);
    // One wheel notch up: 120 in eighths of a degree, as Qt counts it.
    QWheelEvent up(at, window.cellWidget().mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window.cellWidget(), &up);
    // One notch moves three lines back. The bar counts down from the live screen, so 5 - 3 gives
    // 2.
    EXPECT_EQ(driver.viewer().view().offset(), 3);
    EXPECT_EQ(bar.value(), 2);
    // The bar's minimum is the oldest line, an offset of 5.
    bar.triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(driver.viewer().view().offset(), 5);
    // Typing returns the view to the live screen.
    type(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(bar.value(), 5);
}

// A UTF-8 host that asked for the mouse hears it; with Shift held the mouse
// selects as before.
class HostMouseTest : public ClipboardTest {
protected:
    HostMouseTest() : ClipboardTest(gc::HostProfile::Utf8) {}
};

TEST_F(HostMouseTest, AHostThatAskedGetsTheMouseAndShiftKeepsTheSelection) {
    // Puts text on the first row, then the host asks for button-event mouse tracking with SGR
    // encoding.
    hostShows("word here\x1b[?1002h\x1b[?1006h");
    click(QEvent::MouseButtonPress, 0, 5);
    click(QEvent::MouseMove, 0, 5);  // within the cell: nothing new
    click(QEvent::MouseMove, 0, 6);
    click(QEvent::MouseButtonRelease, 0, 6);
    // Reports are one-based column;row, so the press at column 5 is 6;1. The drag into column 6
    // adds 32 to the button, and the lower-case m marks the release.
    EXPECT_EQ(sentAfterTick(), "\x1b[<0;6;1M\x1b[<32;7;1M\x1b[<0;7;1m");

    const QPointF at = window.cellWidget().cellGeometry().cellRect(2, 3).center();
    QWheelEvent down(at, window.cellWidget().mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window.cellWidget(), &down);
    // Wheel down is reported as button 65 at column 4, row 3, the one-based form of cell (2, 3).
    EXPECT_EQ(sentAfterTick(), "\x1b[<65;4;3M");

    // With Shift held the mouse selects instead: columns 0 to 3 give "word" and nothing goes to
    // the host.
    click(QEvent::MouseButtonPress, 0, 0, Qt::LeftButton, Qt::ShiftModifier);
    click(QEvent::MouseMove, 0, 3, Qt::LeftButton, Qt::ShiftModifier);
    click(QEvent::MouseButtonRelease, 0, 3, Qt::LeftButton, Qt::ShiftModifier);
    type(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "word");
    EXPECT_EQ(sentAfterTick(), "");
}

}  // namespace
}  // namespace kov::gui
