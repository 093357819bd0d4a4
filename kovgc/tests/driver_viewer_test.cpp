// The driver with the scrollback and paste: output and keys bring the view
// back to the live screen, a paste goes out as typed text (bracketed when
// the host asked), a paste larger than the upstream ring is sent whole over
// ticks, and Kov-Term mode takes no paste.
#include <gtest/gtest.h>

#include "kovgc/tests/driver_fakes.h"

namespace kov {
namespace {

using testing::DriverRig;

// The lines "1" .. "n", each on its own row, as a host sends them.
std::string numberedLines(int count) {
    std::string text;
    // For example, numberedLines(3) gives "1\r\n2\r\n3\r\n", and every line ends in a line feed.
    for (int line = 1; line <= count; ++line) text += std::to_string(line) + "\r\n";
    return text;
}

TEST(ViewerTest, TheLineThatScrolledOffIsShownAboveTheScreenUntilOutputOrAKey) {
    DriverRig rig;
    rig.startConnected(true);
    const int rows = rig.driver->model().rows();
    // The first rows lines fill the screen. The line feeds after lines rows, rows+1 and rows+2
    // each fall on the bottom row, so three lines scroll off.
    rig.hostSends(numberedLines(rows + 2));
    rig.driver->tick();
    ScreenViewer& viewer = rig.driver->viewer();
    ASSERT_EQ(viewer.scrollback().size(), 3);  // "1", "2", "3" left the top
    // Asking for 10 lines when only 3 are held stops the offset at 3.
    viewer.scrollBack(10);
    EXPECT_EQ(viewer.view().offset(), 3);
    EXPECT_EQ(viewer.view().rowAt(0).chars[0], '1');

    rig.driver->keyEvent(KeyAction::Press, PcKey::LeftShift);  // a modifier alone stays
    EXPECT_EQ(viewer.view().offset(), 3);
    // A key that is not a modifier returns the view to the live screen.
    rig.driver->keyEvent(KeyAction::Press, PcKey::A);
    EXPECT_TRUE(viewer.view().live());

    viewer.scrollBack(1);
    // Output from the host returns the view to the live screen as well.
    rig.hostSends("x");
    rig.driver->tick();
    EXPECT_TRUE(viewer.view().live());
}

TEST(ViewerTest, ASwitchOfScreensEndsTheSelection) {
    DriverRig rig;
    rig.start(ConnectRequest{"host", "127.0.0.1:1", true, gc::HostProfile::Utf8});
    rig.driver->connectEnded({kSuccess, 0});
    rig.hostSends("shell text");
    rig.driver->tick();
    ScreenViewer& viewer = rig.driver->viewer();
    viewer.beginSelection(0, 0, gc::SelectBy::Word);
    ASSERT_TRUE(viewer.hasSelection());
    // This switches to the alternate screen, which ends a selection that was begun on the normal
    // screen.
    rig.hostSends("\x1b[?1049hfull screen");
    rig.driver->tick();
    EXPECT_FALSE(viewer.hasSelection());
}

TEST(ViewerTest, TheScrollbackSizeComesFromTheSettings) {
    DriverRig rig;
    rig.settings.values[gc::kScrollbackSetting] = "2";
    rig.startConnected(true);
    rig.hostSends(numberedLines(40));
    rig.driver->tick();
    // The store keeps only the last 2 lines, although more than that scrolled off.
    EXPECT_EQ(rig.driver->viewer().scrollback().size(), 2);
}

TEST(ViewerTest, PasteIsSentAsTypedAndBracketedWhenTheHostAsked) {
    struct Case {
        const char* name;
        std::string hostFirst;
        std::u32string_view text;
        std::string sent;
    };
    // A line feed in the paste goes out as a carriage return. After ESC[?2004h the paste is
    // wrapped in ESC[200~ and ESC[201~, and ESC[?2004l turns the wrapping off again. U+00A0
    // becomes byte 0xFF, which the Telnet sender doubles.
    const Case cases[] = {
        {"plain", "", U"ls -l\n", "ls -l\r"},
        {"bracketed", "\x1b[?2004h", U"a\nb", "\x1b[200~a\rb\x1b[201~"},
        {"bracketing switched off", "\x1b[?2004h\x1b[?2004l", U"a", "a"},
        {"a data byte 0xFF is doubled", "", U"\u00a0", "\xFF\xFF"},
    };
    for (const Case& c : cases) {
        DriverRig rig;
        rig.startConnected(true);
        rig.hostSends(c.hostFirst);
        rig.driver->tick();
        // The sent buffer is cleared so that only the paste is compared, not any replies to what
        // the host sent first.
        rig.connector.sent.clear();
        rig.driver->paste(c.text);
        rig.driver->tick();
        EXPECT_EQ(rig.connector.sent, c.sent) << c.name;
    }
}

TEST(ViewerTest, AUtf8HostGetsUtf8PastesAndAGridThatFollowsTheWindow) {
    DriverRig rig;
    rig.startConnected(true);
    // The cell size is read once, before the loop, so each resize asks for a window of 40 cells by
    // 10 lines in the starting font.
    const gc::FontMetrics cell = rig.driver->display().currentFont().metrics;
    struct Case {
        bool utf8;
        std::string sent;
        int rows;
        int columns;
    };
    const Case cases[] = {
        {true, "\xC3\xA9", 10, 40},  // the font as it was
        {false, "\x82", 25, 80},  // code page 437; the font fitted to at least 25 x 80
    };
    for (const Case& c : cases) {
        // The same rig switches between profiles. U+00E9 goes out as C3 A9 in UTF-8 and as 0x82 in
        // code page 437.
        rig.driver->followHostProfile(c.utf8);
        rig.connector.sent.clear();
        rig.driver->paste(U"\u00e9");
        rig.driver->tick();
        EXPECT_EQ(rig.connector.sent, c.sent);
        rig.driver->clientResized(cell.charWidth * 40, cell.lineHeight * 10);
        if (c.utf8) {
            EXPECT_EQ(rig.driver->model().rows(), c.rows);
            EXPECT_EQ(rig.driver->model().columns(), c.columns);
        } else {
            // Only lower bounds are checked here, because the font is refitted so the grid reaches
            // at least 25 by 80.
            EXPECT_GE(rig.driver->model().rows(), c.rows);
            EXPECT_GE(rig.driver->model().columns(), c.columns);
        }
    }
}

TEST(ViewerTest, APasteLargerThanTheUpstreamRingArrivesWhole) {
    DriverRig rig;
    rig.startConnected(true);
    std::u32string text;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        text += static_cast<char32_t>(U'a' + i % 26);
        expected += static_cast<char>('a' + i % 26);
    }
    rig.driver->paste(text);
    // The loop allows up to 200 ticks for the upstream ring to pass the whole paste in turns, and
    // it stops as soon as every byte has been sent.
    for (int tick = 0; tick < 200 && rig.connector.sent.size() < text.size(); ++tick) rig.driver->tick();
    EXPECT_EQ(rig.connector.sent, expected);
}

TEST(ViewerTest, KovTermModeTakesNoPaste) {
    DriverRig rig;
    // Starting with telnet set to false selects Kov-Term mode. There the paste sends nothing and
    // the surface beeps once.
    rig.startConnected(false);
    rig.connector.sent.clear();
    rig.driver->paste(U"abc");
    rig.driver->tick();
    EXPECT_EQ(rig.connector.sent, "");
    EXPECT_EQ(rig.surface.beeps, 1);
}

}  // namespace
}  // namespace kov
