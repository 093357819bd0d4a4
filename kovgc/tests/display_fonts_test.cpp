// Font fitting, window geometry and the size switches of the display.
#include <gtest/gtest.h>

#include "kovgc/emulation/display.h"
#include "kovgc/tests/screen_test_fakes.h"

namespace kov::gc {
namespace {

using testing::MapSettings;

// A font measures two pixels of leading above its cell height and one pixel
// wider than asked, so fitting has to step down.
struct FakeMeasure : FontMeasure {
    int calls = 0;
    // Reports a line height of height + 2 and a character width of width + 1, so a request of {22,
    // 9} measures {24, 10}.
    FontMetrics measure(const FontRequest& request) override {
        ++calls;
        return {request.height + 2, request.width + 1};
    }
};

// Each case expects the largest request whose measured cells fit the area. For 800 × 600 at 80 ×
// 25, that is 600 / 25 = 24-pixel lines and 800 / 80 = 10-pixel characters, asked for as 22 and 9.
// At 1024 × 768, 768 / 25 = 30.7 allows 30, and 132 columns allow 1024 / 132 = 7.
TEST(FontFitting, FindsTheLargestFontThatFitsTheGrid) {
    struct Case {
        int width, height, columns, rows;
        FittedFont expected;
    } cases[] = {
        {800, 600, 80, 25, {{22, 9}, {24, 10}}},
        {1024, 768, 80, 25, {{28, 11}, {30, 12}}},
        {1024, 768, 132, 25, {{28, 6}, {30, 7}}},
        {400, 300, 80, 25, {{10, 4}, {12, 5}}},
        {10, 10, 80, 25, {{1, 1}, {3, 2}}},  // too small: the smallest font, no endless loop
        {800, 600, 0, 0, {{598, 799}, {600, 800}}},  // an empty grid counts as 1 x 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(c.columns));
        FakeMeasure measure;
        EXPECT_EQ(fitFont(measure, c.width, c.height, c.columns, c.rows), c.expected);
    }
}

// With 16-pixel lines and 8-pixel characters, column 10 starts at x = 80 and row 2 at y = 2 × 16 +
// 1 = 33. The caret is two pixels high at the foot of its cell: 33 + 16 − 2 = 47. Screen size
// divides the area by the cell, giving 400 / 16 = 25 rows and 1280 / 8 = 160 columns, held between
// 1 × 1 and 30 × 300.
TEST(DisplayGeometry, CellsCaretAndScreenSize) {
    const FontMetrics metrics{16, 8};
    EXPECT_EQ(cellsToPixels({2, 3, 10, 14}, metrics), (PixelRect{80, 33, 40, 32}));
    EXPECT_EQ(caretRect(2, 10, metrics), (PixelRect{80, 47, 8, 2}));
    EXPECT_EQ(screenSizeFor(1280, 400, metrics), (ScreenSize{25, 160}));
    EXPECT_EQ(screenSizeFor(4000, 4000, metrics), (ScreenSize{30, 300}));  // the buffers' limits
    EXPECT_EQ(screenSizeFor(0, 0, metrics), (ScreenSize{1, 1}));
    // The result matches one-pixel cells: 100 columns, and 100 rows held to 30.
    EXPECT_EQ(screenSizeFor(100, 100, FontMetrics{0, 0}), (ScreenSize{30, 100}));  // no division by zero
}

// The full window is the work width plus the frame, 1000 + 6 = 1006, by the work height. With true
// it is shifted left by half the frame, 6 / 2 = 3. A partial window takes its percentages of 1006
// and 700, so 50 % is 503 × 350, centred at ((1000 − 503) / 2, (700 − 350) / 2) = (248, 175). 80 %
// of 1006 truncates to 804.
TEST(DisplayGeometry, PartialWindowAtItsPositionOrCentred) {
    const DisplayEnvironment environment{1000, 700, 6, 40};
    EXPECT_EQ(fullWindowRect(environment, true), (WindowRect{-3, 0, 1006, 700}));
    EXPECT_EQ(fullWindowRect(environment, false), (WindowRect{0, 0, 1006, 700}));
    EXPECT_EQ(partialWindowRect(environment, {50, 50}, std::nullopt), (WindowRect{248, 175, 503, 350}));
    EXPECT_EQ(partialWindowRect(environment, {80, 80}, "12 -4"), (WindowRect{12, -4, 804, 560}));
    // An unreadable position falls back to centring.
    EXPECT_EQ(partialWindowRect(environment, {80, 80}, "junk"), partialWindowRect(environment, {80, 80}, std::nullopt));
    EXPECT_EQ(partialWindowRect(environment, {0, 500}, std::nullopt).width, 10);   // held to 1 %
    EXPECT_EQ(partialWindowRect(environment, {0, 500}, std::nullopt).height, 700);  // and to 100 %
}

// A position is two integers separated by blanks, and leading blanks are accepted. Anything with
// fewer than two numbers gives nothing.
TEST(DisplayGeometry, PositionValue) {
    EXPECT_EQ(formatPosition(-8, 120), "-8 120");
    const auto point = parsePosition("  30 40");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 30);
    EXPECT_EQ(point->y, 40);
    EXPECT_FALSE(parsePosition("30"));
    EXPECT_FALSE(parsePosition(""));
}

// Keeps every font chosen and every placement, so tests can check the latest.
struct RecordingWindow : DisplayWindow {
    std::vector<FittedFont> fonts;
    std::vector<WindowRect> placements;
    void selectFont(const FittedFont& font) override { fonts.push_back(font); }
    void placeWindow(const WindowRect& rect) override { placements.push_back(rect); }
};

class DisplayTest : public ::testing::Test {
protected:
    DisplayTest() : display(model, settings, window) {}
    void create(PartialPercent percent = {}) { display.create(environment, measure, percent); }

    const DisplayEnvironment environment{1000, 760, 6, 60};
    FakeMeasure measure;
    MapSettings settings;
    RecordingWindow window;
    ScreenModel model;
    Display display;
};

// Fonts are fitted to the work area less the frame, 1000 × (760 − 60). With the fake measure that
// gives 12-pixel characters and 28-pixel lines, so the screen has 25 rows and 1000 / 12 = 83
// columns. Creation also puts the cursor back at the origin.
TEST_F(DisplayTest, CreationShowsTheFullWindowWithTheFullFont) {
    model.moveCursor(7, 7);
    create();
    EXPECT_EQ(window.placements, (std::vector<WindowRect>{{-3, 0, 1006, 760}}));
    ASSERT_EQ(window.fonts.size(), 1u);
    EXPECT_EQ(window.fonts[0], display.fullFont());
    EXPECT_EQ(display.fullFont(), fitFont(measure, 1000, 700, 80, 25));
    EXPECT_EQ(display.wideFont(), fitFont(measure, 1000, 700, 132, 25));
    EXPECT_EQ(model.rows(), 25);
    EXPECT_EQ(model.columns(), 1000 / display.fullFont().metrics.charWidth);
    EXPECT_EQ(model.cursorRow(), 0);
    EXPECT_EQ(model.cursorColumn(), 0);
}

// Half of 1006 × 760 is 503 × 380, and the font is fitted to the client area 497 × 320. That gives
// 6-pixel characters and 12-pixel lines, so 320 / 12 = 26 rows.
TEST_F(DisplayTest, HalfSizedPartialWindowGetsAFontFittedInsideIt) {
    create({50, 50});
    display.toggleSize();
    const WindowRect partial = window.placements.back();
    EXPECT_EQ(partial.width, 1006 / 2);
    EXPECT_EQ(partial.height, 760 / 2);
    EXPECT_EQ(display.windowSize(), WindowSize::Partial);
    EXPECT_EQ(window.fonts.back(), display.partialFont());
    EXPECT_EQ(display.partialFont(), fitFont(measure, 503 - 6, 380 - 60, 80, 25));
    const FontMetrics metrics = display.partialFont().metrics;
    EXPECT_GE(model.rows(), 25);
    EXPECT_GE(model.columns(), 80);
    EXPECT_EQ(model.rows(), (380 - 60) / metrics.lineHeight);
    EXPECT_EQ(settings.values.at("Window"), "Partial");
}

// Going back to full size places the window at x = 0, not at the −3 used at creation.
TEST_F(DisplayTest, TogglingBackReturnsToTheFullSizeAtTheOrigin) {
    create();
    display.toggleSize();
    display.toggleSize();
    EXPECT_EQ(window.placements.back(), (WindowRect{0, 0, 1006, 760}));
    EXPECT_EQ(window.fonts.back(), display.fullFont());
    EXPECT_EQ(settings.values.at("Window"), "Full");
}

// A stored Position places the partial window. A move is stored only while the window is partial
// and the last argument is false.
TEST_F(DisplayTest, PartialWindowOpensAtTheStoredPositionAndStoresMoves) {
    settings.values["Position"] = "40 50";
    create();
    display.windowMoved(1, 2, false);  // full size: not stored
    EXPECT_EQ(settings.values.at("Position"), "40 50");
    display.toggleSize();
    EXPECT_EQ(window.placements.back().x, 40);
    EXPECT_EQ(window.placements.back().y, 50);
    display.windowMoved(3, 4, true);  // while starting: not stored
    EXPECT_EQ(settings.values.at("Position"), "40 50");
    display.windowMoved(70, 80, false);
    EXPECT_EQ(settings.values.at("Position"), "70 80");
}

// Before the window is shown the window system may report no frame; once
// it tells the real one, the fonts fit the work area less it and the window
// is placed again, so all 25 rows stay in view.
TEST_F(DisplayTest, FontsAreFittedAgainWhenTheFrameBecomesKnown) {
    // With no frame the fonts use all 760 pixels of height. Once a 6 × 60 frame is reported they
    // are refitted to 700, and the full window is placed and given its font again.
    const DisplayEnvironment frameless{1000, 760, 0, 0};
    display.create(frameless, measure, {});
    EXPECT_EQ(display.fullFont(), fitFont(measure, 1000, 760, 80, 25));
    display.frameMeasured(6, 60);
    EXPECT_EQ(display.fullFont(), fitFont(measure, 1000, 700, 80, 25));
    EXPECT_EQ(window.placements.back(), (WindowRect{-3, 0, 1006, 760}));
    EXPECT_EQ(window.fonts.back(), display.fullFont());
    EXPECT_GE(700 / display.fullFont().metrics.lineHeight, 25);
    EXPECT_EQ(model.rows(), 700 / display.fullFont().metrics.lineHeight);

    // The partial window stays where it is.
    display.toggleSize();
    display.windowMoved(30, 40, false);
    const std::size_t placements = window.placements.size();
    display.frameMeasured(6, 60);  // unchanged: nothing to do
    EXPECT_EQ(window.placements.size(), placements);
    // A different frame refits the partial font to the partial rect less that frame, keeping the
    // stored 30, 40 position.
    display.frameMeasured(8, 80);
    EXPECT_EQ(window.placements.back().x, 30);
    EXPECT_EQ(window.placements.back().y, 40);
    const WindowRect partial = partialWindowRect({1000, 760, 8, 80}, {}, std::nullopt);
    EXPECT_EQ(display.partialFont(), fitFont(measure, partial.width - 8, partial.height - 80, 80, 25));
    EXPECT_EQ(window.fonts.back(), display.partialFont());
}

// The wide font gives 1000 / 7 = 142 columns with the fake measure, and switching back gives 83
// again.
TEST_F(DisplayTest, ColumnSwitchesChangeTheFontAndTheScreenSize) {
    create();
    testing::writeText(model, "text");
    display.switchTo132Columns();
    EXPECT_EQ(display.columnMode(), 132);
    EXPECT_EQ(window.fonts.back(), display.wideFont());
    EXPECT_EQ(model.columns(), 1000 / display.wideFont().metrics.charWidth);
    EXPECT_EQ(testing::rowText(model, 0, 0, 4), "    ");  // cleared
    display.switchTo80Columns();
    EXPECT_EQ(window.fonts.back(), display.fullFont());
    EXPECT_EQ(model.columns(), 1000 / display.fullFont().metrics.charWidth);
}

// With the grid following the window, the screen takes whole cells from the client size, so the
// three spare pixels are dropped.
TEST_F(DisplayTest, ClientResizeRecomputesTheScreenSize) {
    create();
    display.setGridFollowsWindow(true);  // a UTF-8 host's grid
    const FontMetrics metrics = display.currentFont().metrics;
    display.clientResized(metrics.charWidth * 50 + 3, metrics.lineHeight * 12);
    EXPECT_EQ(model.rows(), 12);
    EXPECT_EQ(model.columns(), 50);
}

// The besideCells width comes off the work width before fitting: 1000 − 17 = 983.
TEST(DisplayScrollBar, TheFontsAreFittedToTheCellsBesideIt) {
    DisplayEnvironment environment{1000, 760, 6, 60};
    environment.besideCells = 17;
    FakeMeasure measure;
    MapSettings settings;
    DisplayWindow window;
    ScreenModel model;
    Display display(model, settings, window);
    display.create(environment, measure, {});
    EXPECT_EQ(display.fullFont(), fitFont(measure, 983, 700, 80, 25));
    EXPECT_EQ(display.wideFont(), fitFont(measure, 983, 700, 132, 25));
    EXPECT_EQ(model.columns(), 983 / display.fullFont().metrics.charWidth);
}

// Without setGridFollowsWindow, each resize refits the font. The rows stay kFittedRows, the
// columns reach at least the column mode, and the cells fit the width. The 132-column pass keeps
// the wide mode through all three sizes.
TEST_F(DisplayTest, AKov32GridStaysWholeWhenTheWindowIsResized) {
    create();
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "132 columns" : "80 columns");
        if (wide) display.switchTo132Columns();
        for (const auto& [width, height] : {std::pair{640, 400}, std::pair{1700, 1000}, std::pair{333, 150}}) {
            display.clientResized(width, height);
            EXPECT_EQ(window.fonts.back(), display.currentFont());
            EXPECT_EQ(model.rows(), kFittedRows);
            EXPECT_GE(model.columns(), display.columnMode());
            EXPECT_LE(model.columns() * display.currentFont().metrics.charWidth, width);
        }
    }
}

// A UTF-8 host's chosen grid: the screen takes it whatever the window, the
// font is fitted so the grid fits the work area, and the window is sized to
// hold the cells.
TEST_F(DisplayTest, AChosenGridSizesTheWindowAndStaysWhenItIsResized) {
    create();
    display.setGridFollowsWindow(true);
    const ScreenSize grid{30, 132};
    display.setChosenGrid(grid);
    EXPECT_EQ(model.rows(), 30);
    EXPECT_EQ(model.columns(), 132);
    // Fitting 132 × 30 into 1000 × 700 gives 7-pixel characters and 23-pixel lines. The window is
    // then 132 × 7 + 6 = 930 wide and 30 × 23 + 2 + 60 = 752 high, and its 924 × 692 client area
    // holds exactly 132 × 30 cells.
    const FittedFont font = fitFont(measure, 1000, 700, 132, 30);
    EXPECT_EQ(display.currentFont(), font);
    EXPECT_EQ(window.fonts.back(), font);
    const WindowRect placed = window.placements.back();
    EXPECT_EQ(placed.width, 132 * font.metrics.charWidth + environment.frameWidth);
    EXPECT_EQ(placed.height, 30 * font.metrics.lineHeight + 2 + environment.frameHeight);
    EXPECT_EQ(screenSizeFor(placed.width - environment.frameWidth, placed.height - environment.frameHeight, font.metrics),
              grid);
    // Resizes refit the font to keep the chosen grid inside the client area, rather than change
    // the grid.
    for (const auto& [width, height] : {std::pair{640, 400}, std::pair{333, 150}}) {
        display.clientResized(width, height);
        EXPECT_EQ(model.rows(), 30);
        EXPECT_EQ(model.columns(), 132);
        EXPECT_LE(132 * display.currentFont().metrics.charWidth, width);
        EXPECT_LE(30 * display.currentFont().metrics.lineHeight, height);
    }
    // No grid chosen: the grid follows the window again.
    display.setChosenGrid(std::nullopt);
    display.clientResized(display.currentFont().metrics.charWidth * 50, display.currentFont().metrics.lineHeight * 12);
    EXPECT_EQ(model.rows(), 12);
    EXPECT_EQ(model.columns(), 50);
}

// A Kov-32 host's screen pays no heed to a chosen grid.
TEST_F(DisplayTest, AKov32HostIgnoresAChosenGrid) {
    create();
    const std::size_t placements = window.placements.size();
    display.setChosenGrid(ScreenSize{20, 100});
    EXPECT_EQ(window.placements.size(), placements);
    EXPECT_EQ(model.rows(), kFittedRows);
    EXPECT_GE(model.columns(), kNarrowColumns);
}

// Only a Window value starting with P starts partial, and a missing value counts as full.
TEST(DisplayStart, PartialWhenTheWindowValueBeginsWithP) {
    MapSettings settings;
    EXPECT_FALSE(startsPartial(settings));
    settings.values["Window"] = "Full";
    EXPECT_FALSE(startsPartial(settings));
    settings.values["Window"] = "Partial";
    EXPECT_TRUE(startsPartial(settings));
}

}  // namespace
}  // namespace kov::gc
