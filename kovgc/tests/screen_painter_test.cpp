// Painting: runs of equal colours, held to the screen.
#include <gtest/gtest.h>

#include "kovgc/emulation/screen_painter.h"
#include "kovgc/tests/screen_test_fakes.h"

namespace kov::gc {
namespace {

using testing::writeText;

// Records each run as `row,column "text" foreground/background`, so a whole painting can be
// compared as one vector of strings.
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
    // The rectangle is first row, last row, first column, last column. Asking for columns 0 to 20
    // on an 8-column screen paints only columns 0 to 7, so the last run covers columns 4 to 7.
    paintCells(model, {0, 0, 0, 20}, painter);  // held to 8 columns
    const std::string grey = std::to_string(kDefaultColours[7]);
    const std::string red = std::to_string(kDefaultColours[12]);
    // The blanks after "cd" are not red. They form a third run, grey on 0, so a new run starts
    // each time the colour pair changes.
    EXPECT_EQ(painter.runs, (std::vector<std::string>{"0,0 \"ab\" " + grey + "/0", "0,2 \"cd\" " + red + "/0",
                                                      "0,4 \"    \" " + grey + "/0"}));
}

}  // namespace
}  // namespace kov::gc
