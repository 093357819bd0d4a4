// The "Screen Attribute Design" dialog's logic: texts, counts, spin clicks
// and writing "colors" when it closes.
#include <gtest/gtest.h>

#include "kovgc/emulation/attribute_design.h"
#include "kovgc/emulation/colour_commands.h"
#include "kovgc/tests/screen_test_fakes.h"

namespace kov::gc {
namespace {

using testing::MapSettings;
using testing::writeText;

// The screen is 25 by 80, 2000 cells. 50 of them get attribute 0x4C, foreground 12 and background
// 4, and the other 1950 keep foreground 7. The ten cells on row 29 lie below the screen and are
// never counted.
class AttributeDesignTest : public ::testing::Test {
protected:
    AttributeDesignTest() {
        model.setScreenSize(25, 80);  // 2000 cells, all white on black
        model.setAttribute(0x4C);     // bright red on red
        writeText(model, std::string(50, '*'));
        model.moveCursor(29, 0);      // below the screen: not counted
        writeText(model, std::string(10, '*'));
    }

    ScreenModel model;
    MapSettings settings;
};

TEST_F(AttributeDesignTest, ButtonsCarryTheirCaptions) {
    EXPECT_STREQ(kAttributeDesignTitle, "Screen Attribute Design");
    EXPECT_STREQ(kDesignButtons[0].caption, "Black");
    EXPECT_STREQ(kDesignButtons[5].caption, "Purple");
    EXPECT_STREQ(kDesignButtons[6].caption, "Brown");
    EXPECT_STREQ(kDesignButtons[7].label, "7");
}

// Foreground 7 counts 2000 - 50 = 1950 cells. Bright-background button 0 is attribute 8, which no
// cell uses. componentText gives the chosen component of a button's colour, right-aligned in three
// characters.
TEST_F(AttributeDesignTest, ChoosingAColourShowsItsComponentsAndCount) {
    struct Case {
        AttributeSet set;
        int button;
        const char* line;
        const char* red;
    } cases[] = {
        {AttributeSet::BrightForeground, 4, "50 characters have foreground attribute of 12", "255"},
        {AttributeSet::Foreground, 7, "1950 characters have foreground attribute of 7", "200"},
        {AttributeSet::Background, 4, "50 characters have background attribute of 4", "100"},
        {AttributeSet::BrightBackground, 0, "0 characters have background attribute of 8", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        AttributeDesign design(model, c.set);
        // The count line stays empty until a button is chosen.
        EXPECT_EQ(design.countLine(), "");
        design.choose(c.button);
        EXPECT_EQ(design.countLine(), c.line);
        EXPECT_EQ(design.componentText(c.button, 0), c.red);
    }
    AttributeDesign design(model, AttributeSet::Foreground);
    EXPECT_EQ(design.componentText(0, 2), "  0");
    design.choose(8);  // no such button
    EXPECT_FALSE(design.chosen());
}

// One click up raises green from 0 to 10. The new colour goes into table entry 12, onto every cell
// drawn with it (on the screen and on row 29 below it) and into the current drawing colour. close
// then writes tables that loadColourTables reads back equal.
TEST_F(AttributeDesignTest, SpinRecoloursCellsAndTheDrawingColour) {
    AttributeDesign design(model, AttributeSet::BrightForeground);
    design.choose(4);
    design.spin(4, 1, SpinDirection::Up);  // green of bright red
    const Rgb changed = rgb(255, 10, 0);
    EXPECT_EQ(model.colourTables().foreground[12], changed);
    EXPECT_EQ(model.lineAtRow(0).foreground[0], changed);
    EXPECT_EQ(model.lineAtRow(29).foreground[0], changed);
    EXPECT_EQ(model.currentForeground(), changed);
    EXPECT_EQ(design.componentText(4, 1), " 10");
    EXPECT_EQ(design.countLine(), "50 characters have foreground attribute of 12");
    EXPECT_TRUE(design.changed());
    design.close(settings);
    EXPECT_EQ(loadColourTables(settings), model.colourTables());
}

// Spins past a limit or onto a missing component or button change nothing, so changed() stays
// false and close writes no setting.
TEST_F(AttributeDesignTest, SpinsStopAtTheLimitsAndCloseWithoutChangeWritesNothing) {
    AttributeDesign design(model, AttributeSet::BrightForeground);
    design.spin(4, 0, SpinDirection::Up);    // red already 255
    design.spin(4, 2, SpinDirection::Down);  // blue already 0
    design.spin(4, 3, SpinDirection::Up);    // no such component
    design.spin(-1, 0, SpinDirection::Up);   // no such button
    EXPECT_FALSE(design.changed());
    EXPECT_EQ(model.colourTables(), ColourTables{});
    design.close(settings);
    EXPECT_TRUE(settings.values.empty());
}

}  // namespace
}  // namespace kov::gc
