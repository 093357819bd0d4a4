// Painting: runs of equal colours, and the repaint after a batch that draws
// only the dirty spans held to the screen.
#include <gtest/gtest.h>

#include "kovgc/emulation/screen_painter.h"
#include "kovgc/tests/screen_test_fakes.h"

namespace kov::gc {
namespace {

using testing::writeText;

struct RecordingPainter : RunPainter {
    std::vector<std::string> runs;
    void drawRun(const TextRun& run) override {
        runs.push_back(std::to_string(run.row) + "," + std::to_string(run.column) + " \"" +
                       std::string(run.chars.begin(), run.chars.end()) + "\" " + std::to_string(run.foreground) +
                       "/" + std::to_string(run.background));
    }
};

TEST(ScreenPainter, DrawsOneRunPerStretchOfEqualColours) {
    ScreenModel model;
    model.setScreenSize(25, 8);
    model.setAttribute(0x07);
    writeText(model, "ab");
    model.setAttribute(0x0C);
    writeText(model, "cd");
    RecordingPainter painter;
    paintCells(model, {0, 0, 0, 20}, painter);  // held to 8 columns
    const std::string grey = std::to_string(kDefaultColours[7]);
    const std::string red = std::to_string(kDefaultColours[12]);
    EXPECT_EQ(painter.runs, (std::vector<std::string>{"0,0 \"ab\" " + grey + "/0", "0,2 \"cd\" " + red + "/0",
                                                      "0,4 \"    \" " + grey + "/0"}));
}

TEST(ScreenPainter, RepaintDrawsDirtySpansOnTheScreenAndClearsThem) {
    ScreenModel model;
    model.setScreenSize(3, 10);
    model.beginBatch();
    model.moveCursor(1, 8);
    writeText(model, "xyz");  // cells 8..10; column 10 lies beyond the screen
    model.moveCursor(4, 0);   // row 4 lies below the screen
    writeText(model, "hidden");
    model.endBatch();
    ASSERT_TRUE(model.repaintPending());
    RecordingPainter painter;
    paintDirtySpans(model, painter);
    const std::string grey = std::to_string(kDefaultColours[7]);
    EXPECT_EQ(painter.runs, (std::vector<std::string>{"0,0 \"  \" " + grey + "/0", "1,8 \"xy\" " + grey + "/0"}));
    EXPECT_FALSE(model.repaintPending());
    painter.runs.clear();
    paintDirtySpans(model, painter);
    EXPECT_TRUE(painter.runs.empty());
}

}  // namespace
}  // namespace kov::gc
