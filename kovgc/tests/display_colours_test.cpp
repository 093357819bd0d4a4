// The colour tables: the "colors" value read and written, and the
// brighter / dimmer / reset commands applied to the screen.
#include <gtest/gtest.h>

#include "kovgc/emulation/colour_commands.h"
#include "kovgc/tests/screen_test_fakes.h"

namespace kov::gc {
namespace {

using testing::MapSettings;
using testing::RecordingView;
using testing::writeText;

// Formats the default tables, so several tests can compare against this string instead of spelling
// out all 96 numbers.
std::string defaultsValue() { return formatColorsValue(ColourTables{}); }

// Each of the 32 colours is three numbers, and each number is followed by a comma, so 32 × 3 = 96
// commas. The defaults begin with the triples 0,0,0 then 0,0,100 then 0,100,0, end with
// 255,255,255, and parse back to the defaults.
TEST(ColorsValue, IsThirtyTwoTriplesEachEndedByAComma) {
    const std::string value = defaultsValue();
    EXPECT_EQ(value.substr(0, 24), "0,0,0,0,0,100,0,100,0,0,");
    EXPECT_EQ(std::count(value.begin(), value.end(), ','), 96);
    EXPECT_EQ(value.substr(value.size() - 12), "255,255,255,");
    EXPECT_EQ(parseColorsValue(value), ColourTables{});
}

TEST(ColorsValue, RoundTripsChangedTables) {
    ColourTables tables;
    tables.foreground[3] = rgb(1, 2, 3);
    tables.background[15] = rgb(250, 0, 7);
    EXPECT_EQ(parseColorsValue(formatColorsValue(tables)), tables);
}

// Each triple is judged on its own. A bad or empty field leaves only that colour at its default,
// blanks around a number are allowed, and the final comma may be left off. Up to six digits above
// 255 are held at 255, while seven digits or a minus sign count as junk. With five numbers, 9,8,7
// makes colour 0 and the incomplete 6,5 leaves colour 1 alone.
TEST(ColorsValue, MissingOrDamagedColoursKeepTheirDefaults) {
    struct Case {
        const char* name;
        const char* value;
        Rgb foreground0;
        Rgb foreground1;
    } cases[] = {
        {"empty", "", kDefaultColours[0], kDefaultColours[1]},
        {"fewer than 96 numbers", "9,8,7,6,5", rgb(9, 8, 7), kDefaultColours[1]},
        {"last comma missing", "9,8,7,6,5,4", rgb(9, 8, 7), rgb(6, 5, 4)},
        {"junk field spoils its colour only", "9,x,7,6,5,4,", kDefaultColours[0], rgb(6, 5, 4)},
        {"empty field", "9,,7,6,5,4,", kDefaultColours[0], rgb(6, 5, 4)},
        {"blanks around numbers", " 9 ,8, 7,6,5,4,", rgb(9, 8, 7), rgb(6, 5, 4)},
        {"above 255 held at 255", "999999,0,300,", rgb(255, 0, 255), kDefaultColours[1]},
        {"seven digits is junk", "1000000,0,0,6,5,4,", kDefaultColours[0], rgb(6, 5, 4)},
        {"negative is junk", "-1,0,0,", kDefaultColours[0], kDefaultColours[1]},
        {"no commas at all", "garbage", kDefaultColours[0], kDefaultColours[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColourTables tables = parseColorsValue(c.value);
        EXPECT_EQ(tables.foreground[0], c.foreground0);
        EXPECT_EQ(tables.foreground[1], c.foreground1);
        // No case reaches past the second colour, so the last foreground entry and the whole
        // background table must stay at the defaults.
        EXPECT_EQ(tables.foreground[15], kDefaultColours[15]);
        EXPECT_EQ(tables.background, kDefaultColours);
    }
}

// Numbers past the 96th are dropped, not carried into another colour.
TEST(ColorsValue, ExtraFieldsAfterTheLastColourAreIgnored) {
    const ColourTables tables = parseColorsValue(defaultsValue() + "1,2,3,4,");
    EXPECT_EQ(tables, ColourTables{});
}

// An empty store gives the default tables, and saving writes the formatted value under colors,
// which loads back unchanged.
TEST(ColourStore, LoadsDefaultsWhenNothingIsStoredAndSavesTheValue) {
    MapSettings settings;
    EXPECT_EQ(loadColourTables(settings), ColourTables{});
    ColourTables tables;
    tables.background[0] = rgb(0, 0, 40);
    saveColourTables(tables, settings);
    EXPECT_EQ(settings.values.at("colors"), formatColorsValue(tables));
    EXPECT_EQ(loadColourTables(settings), tables);
}

// Each component moves by the step and is held to 0..255: 250 + 10 gives 255, and 0 − 10 gives 0.
// adjustComponent moves only the component at the given index, here the third: 3 + 10 = 13.
TEST(AdjustColour, HoldsEachComponentInsideTheByte) {
    EXPECT_EQ(adjustColour(rgb(250, 0, 100), 10), rgb(255, 10, 110));
    EXPECT_EQ(adjustColour(rgb(250, 0, 100), -10), rgb(240, 0, 90));
    EXPECT_EQ(adjustComponent(rgb(1, 2, 3), 2, 10), rgb(1, 2, 13));
}

// Entry 12 starts at (250, 0, 100), so brighter and dimmer hit the 255 limit and the 0 floor. The
// attribute's low nibble 0xC selects that foreground entry and its high nibble selects background
// entry 1.
class ColourCommandsTest : public ::testing::Test {
protected:
    ColourCommandsTest() : model(startTables()) {
        model.setView(&view);
        model.setAttribute(0x1C);  // bright red (250, 0, 100) on blue
        writeText(model, "red");
        view.events.clear();
    }
    static ColourTables startTables() {
        ColourTables tables;
        tables.foreground[12] = rgb(250, 0, 100);
        return tables;
    }
    const LineBuffer& line() const { return model.lineAtRow(0); }

    RecordingView view;
    MapSettings settings;
    ScreenModel model;
};

// Brighter adds 10 to every foreground entry, so (250, 0, 100) becomes (255, 10, 110). Cells are
// repainted from the new table and keep their backgrounds, and the current drawing colour follows.
// The tables are saved under colors, and the view gets one full invalidation.
TEST_F(ColourCommandsTest, BrighterRecoloursForegroundCellsOnly) {
    makeAllBrighter(model, settings);
    EXPECT_EQ(model.colourTables().foreground[12], rgb(255, 10, 110));
    EXPECT_EQ(model.colourTables().foreground[15], rgb(255, 255, 255));
    EXPECT_EQ(model.colourTables().background, kDefaultColours);
    EXPECT_EQ(line().foreground[0], rgb(255, 10, 110));
    EXPECT_EQ(line().foreground[5], rgb(210, 210, 210));  // the blank cells' white
    EXPECT_EQ(line().background[0], kDefaultColours[1]);
    EXPECT_EQ(model.currentForeground(), rgb(255, 10, 110));
    EXPECT_EQ(settings.values.at("colors"), formatColorsValue(model.colourTables()));
    EXPECT_EQ(view.drawing(), (std::vector<std::string>{"invalidate all"}));
}

// Dimmer subtracts 10, so (250, 0, 100) becomes (240, 0, 90) and black stays at the floor. Reset
// restores the default tables, cells and current colour, and stores the defaults' value.
TEST_F(ColourCommandsTest, DimmerThenResetReturnToTheDefaults) {
    makeAllDimmer(model, settings);
    EXPECT_EQ(model.colourTables().foreground[12], rgb(240, 0, 90));
    EXPECT_EQ(model.colourTables().foreground[0], rgb(0, 0, 0));
    EXPECT_EQ(line().foreground[0], rgb(240, 0, 90));
    resetColours(model, settings);
    EXPECT_EQ(model.colourTables(), ColourTables{});
    EXPECT_EQ(line().foreground[0], kDefaultColours[12]);
    EXPECT_EQ(model.currentForeground(), kDefaultColours[12]);
    EXPECT_EQ(settings.values.at("colors"), defaultsValue());
}

// Every cell maps from the old table to the new one at once: a colour that
// becomes another entry's old colour is not moved again.
TEST_F(ColourCommandsTest, RecolouringDoesNotChainThroughEntries) {
    // Row 1 gets 'a' in entry 1 and 'b' in entry 9. The new table gives entry 1 the old colour of
    // entry 9, and gives entry 9 (0, 0, 200). Mapped one entry at a time, 'a' would become (0, 0,
    // 255) and then move again to (0, 0, 200).
    ColourTables tables = model.colourTables();
    tables.foreground[1] = rgb(0, 0, 90);
    model.replaceColourTables(tables);
    model.moveCursor(1, 0);
    model.setAttribute(0x01);
    writeText(model, "a");  // (0, 0, 90)
    model.setAttribute(0x09);
    writeText(model, "b");  // (0, 0, 255)
    tables = model.colourTables();
    tables.foreground[1] = rgb(0, 0, 255);
    tables.foreground[9] = rgb(0, 0, 200);
    model.replaceColourTables(tables);
    EXPECT_EQ(model.lineAtRow(1).foreground[0], rgb(0, 0, 255));
    EXPECT_EQ(model.lineAtRow(1).foreground[1], rgb(0, 0, 200));
}

// The main screen, put away while the alternate screen is shown, comes back
// in the new colours.
TEST_F(ColourCommandsTest, TheScreenPutAwayIsRecolouredToo) {
    // Cell 0 of row 0 is written in entry 1 on the main screen, and the table changes while the
    // alternate screen is shown.
    model.moveCursor(0, 0);
    model.setAttribute(0x01);
    writeText(model, "a");
    model.showAlternateScreen(true);
    ColourTables tables = model.colourTables();
    tables.foreground[1] = rgb(0, 0, 90);
    model.replaceColourTables(tables);
    model.showAlternateScreen(false);
    EXPECT_EQ(model.lineAtRow(0).foreground[0], rgb(0, 0, 90));
}

}  // namespace
}  // namespace kov::gc
