/*
 * Tests for ScreenHandoff, which gathers what the editing side posts: screen images, caret moves,
 * beeps, a caption, the wait cursor and buffer menus. It hands these over in one ScreenUpdate per
 * take(). Each posting call runs the callback given to the constructor, which tells the window
 * side to take again. A take merges everything since the previous one and keeps the latest screen.
 * The last test drives a ScreenManager against it across two threads.
 */
#include "nib/engine/screen/screen_handoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

#include "nib/engine/screen/screen_manager.h"

namespace nib {
namespace {

// Fills rows * columns cells with one character and attribute 0x07; the product is formed in int
// and then cast to size_t.
ScreenImage imageOf(int rows, int columns, std::uint8_t fill) {
    ScreenImage image{rows, columns, {}};
    image.cells.assign(static_cast<std::size_t>(rows * columns), ScreenCell{fill, 0x07});
    return image;
}

TEST(ScreenHandoff, ATakeGathersEverythingSinceTheLastOne) {
    int notified = 0;
    // Counts posting calls: the ten calls below each run it once, and take() never does.
    ScreenHandoff handoff([&] { ++notified; });
    EXPECT_TRUE(handoff.take().empty());
    handoff.showScreen(imageOf(25, 80, 'a'), 3, 4);  // the first screen: every row
    handoff.take();
    // Changed rows merge into one span, so 10 to 12 and 2 to 5 give 2 to 12. The caret keeps only
    // its last place, while beeps add up.
    handoff.showScreen(imageOf(25, 80, 'b'), 10, 12);
    handoff.showScreen(imageOf(25, 80, 'c'), 2, 5);
    handoff.placeCaret(1, 2);
    handoff.placeCaret(3, 4);
    handoff.beep();
    handoff.beep();
    handoff.setCaption("NIB (C:\\)");
    handoff.showWaitCursor(true);
    const std::vector<BufferMenuItem> menus = {{"MAIN", 0xCD00}};
    handoff.setBufferMenus(menus, {});
    EXPECT_EQ(notified, 10);

    const ScreenUpdate update = handoff.take();
    EXPECT_EQ(update.screen.at(0, 0).character, 'c');
    EXPECT_EQ(update.firstChanged, 2);
    EXPECT_EQ(update.lastChanged, 12);
    EXPECT_EQ(update.caret, std::make_pair(3, 4));
    EXPECT_EQ(update.beeps, 2);
    EXPECT_EQ(update.caption, "NIB (C:\\)");
    EXPECT_EQ(update.waitCursor, true);
    EXPECT_EQ(update.menuBuffers, menus);

    // A take with nothing posted since is empty but still carries the latest screen.
    const ScreenUpdate next = handoff.take();
    EXPECT_TRUE(next.empty());
    EXPECT_EQ(next.screen.at(0, 0).character, 'c');  // the latest screen stays
}

TEST(ScreenHandoff, AResizedScreenIsRepaintedWhole) {
    ScreenHandoff handoff;
    handoff.showScreen(imageOf(25, 80, 'a'), 0, 24);
    handoff.take();
    // A change of size, here 80 to 132 columns, overrides the reported row 7 with all 25 rows, 0
    // to 24.
    handoff.showScreen(imageOf(25, 132, 'a'), 7, 7);
    const ScreenUpdate update = handoff.take();
    EXPECT_EQ(update.firstChanged, 0);
    EXPECT_EQ(update.lastChanged, 24);
}

// The screen manager on the editing thread, a window taking screens on
// another: the window ends with the last screen whatever the interleaving.
TEST(ScreenHandoff, TheWindowThreadEndsWithTheLastScreen) {
    // The woken flag keeps a notify that comes before the wait from being lost. The thread clears
    // it before taking so that later posts wake it again.
    std::mutex wakeLock;
    std::condition_variable wake;
    bool woken = false;
    ScreenHandoff handoff([&] {
        std::lock_guard guard(wakeLock);
        woken = true;
        wake.notify_one();
    });
    std::atomic<bool> done{false};
    std::string lastRow;
    std::thread windowThread([&] {
        for (;;) {
            {
                std::unique_lock guard(wakeLock);
                wake.wait(guard, [&] { return woken; });
                woken = false;
            }
            const ScreenUpdate update = handoff.take();
            // Only an update that carries cells changes lastRow.
            if (!update.screen.cells.empty()) {
                lastRow.clear();
                for (int c = 0; c < 6; ++c) lastRow += static_cast<char>(update.screen.at(0, c).character);
            }
            // The thread stops only once done is set and it has seen the final screen, which
            // begins with "000500" after the 500 writes at row 1, column 1.
            if (done.load() && lastRow == "000500") return;
        }
    });
    ScreenManager screen(handoff);
    screen.initScreen(0);
    int index = -1;
    ASSERT_EQ(screen.createWindow({0, 1, 1, 1, 80, 0}, {}, index), kov::kSuccess);
    ASSERT_EQ(screen.selectWindow(index, nullptr), kov::kSuccess);
    for (int i = 1; i <= 500; ++i) {
        char text[8];
        // "%06d" gives six digits for 1 to 500, which with the terminator fit the 8-byte buffer.
        std::snprintf(text, sizeof text, "%06d", i);
        screen.moveCursor(1, 1);
        screen.writeText(text);
        screen.flush();
    }
    // This extra wake covers a window thread that took the last screen before done was set. It
    // checks again, and since take keeps the latest screen, lastRow is still "000500".
    done = true;
    {
        std::lock_guard guard(wakeLock);
        woken = true;
        wake.notify_one();
    }
    windowThread.join();
    // lastRow is read only after join, once the window thread has stopped writing it.
    EXPECT_EQ(lastRow, "000500");
}

}  // namespace
}  // namespace nib
