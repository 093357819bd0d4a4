// Qualifier texts against the WINDOW and start-up tables, border keywords,
// the switches, and buffer encryption.
#include <gtest/gtest.h>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/encryption.h"
#include "nib/commands/qualifiers.h"
#include "nib/commands/switches.h"

namespace nib {
namespace {

TEST(Qualifiers, BorderKeywordsApplyInAFixedOrder) {
    struct Case {
        const char* text;
        std::uint32_t start;
        std::uint32_t borders;
    };
    const Case cases[] = {
        {"/BORDER=NONE,TOP", kAllBorders, 0},
        {"/BORDER=TOP,NONE", 0, 0},
        {"/BORDER=ALL,NOTOP", 0, kAllBorders},
        {"/BORDER=NOTOP,ALL", 0, kAllBorders},
        {"/BORD=TOP LEFT", kBorderBottom, kBorderBottom | kBorderTop | kBorderLeft},
        {"/BORDER:NOBOTTOM,NORIGHT", kAllBorders, kBorderTop | kBorderLeft},
    };
    for (const Case& c : cases) {
        QualifierValues values;
        ASSERT_EQ(parseQualifiers(c.text, windowQualifiers(), values), kov::kSuccess) << c.text;
        ASSERT_TRUE(values[kQualBorder].present);
        EXPECT_EQ(applyBorderKeywords(c.start, values[kQualBorder].keywords), c.borders) << c.text;
    }
}

TEST(Qualifiers, ValuesAndErrors) {
    QualifierValues values;
    EXPECT_EQ(parseQualifiers("name /TOP=2/bot: 20 /m=3", windowQualifiers(), values), kov::kSuccess);
    EXPECT_EQ(values[kQualTop].number, 2);
    EXPECT_EQ(values[kQualBottom].number, 20);
    EXPECT_EQ(values[kQualMargin].number, 3);
    EXPECT_FALSE(values[kQualLeft].present);
    // A name runs to ":", "=", "/" or the end: blanks may stand before the "=".
    EXPECT_EQ(parseQualifiers("/TOP =5 /LEFT  : 7", windowQualifiers(), values), kov::kSuccess);
    EXPECT_EQ(values[kQualTop].number, 5);
    EXPECT_EQ(values[kQualLeft].number, 7);

    struct Case {
        const char* text;
        kov::Status status;
    };
    const Case errors[] = {
        {"/WIDTH=3", msg::kUnrecognizedQualifier},   // no such qualifier
        {"/B=3", msg::kUnrecognizedQualifier},       // BOT, BOR, BF, BB all need more letters
        {"/TOP", msg::kQualifierNeedsNumber},
        {"/TOP=x", msg::kQualifierNeedsNumber},
        {"/TOP 5", msg::kQualifierNeedsNumber},     // the blank is part of the name, no "=" follows
        {"/BORDER", msg::kQualifierNeedsString},
        {"/BORDER=SIDEWAYS", msg::kInvalidQualifierValue},
    };
    for (const Case& c : errors) EXPECT_EQ(parseQualifiers(c.text, windowQualifiers(), values), c.status) << c.text;
    // The first error ends the parse; what came before it stays.
    EXPECT_NE(parseQualifiers("/TOP=4/NOPE/LEFT=1", windowQualifiers(), values), kov::kSuccess);
    EXPECT_TRUE(values[kQualTop].present);
    EXPECT_FALSE(values[kQualLeft].present);
}

TEST(Qualifiers, StartupTableTakesTheFirstEntryThatMatches) {
    const std::string_view text = "/NOJOU/noverb/INIT=none/EXECUTE=keys.txt/NOCOLOR";
    QualifierValues values;
    ASSERT_EQ(parseQualifiers(text, startupQualifiers(), values), kov::kSuccess);
    EXPECT_TRUE(values[kQualNoJournal].present);
    EXPECT_TRUE(values[kQualNoVerbose].present);
    EXPECT_FALSE(values[kQualNoVerify].present);
    EXPECT_EQ(text.substr(values[kQualInitialize].textOffset, values[kQualInitialize].textLength), "none");
    EXPECT_EQ(text.substr(values[kQualExecute].textOffset, values[kQualExecute].textLength), "keys.txt");
    // Every NOCO... selects the first of the two NOCO entries.
    EXPECT_TRUE(values[kQualNoCommand].present);
    EXPECT_FALSE(values[kQualNoColour].present);
}

TEST(Switches, CountsInvertOrSetAndLongCommandLinesStayQuiet) {
    Switches switches;
    EXPECT_TRUE(switches.on(kVerify));
    EXPECT_EQ(switches.setSwitch(kVerify, 1, false, 0), "Verify: No ");   // a key inverts
    EXPECT_EQ(switches.setSwitch(kVerify, 5, true, 0), "Verify: Yes");    // any count ≥ 1 is on
    EXPECT_EQ(switches.setSwitch(kVerify, 0, true, 14), std::nullopt);    // SET NOVERIFY
    EXPECT_FALSE(switches.on(kVerify));
    EXPECT_EQ(switches.setSwitch(kQuitConfirm, 2, true, 0), std::nullopt);
    EXPECT_EQ(switches.value(kQuitConfirm), 2);
    EXPECT_EQ(switchOfFunction(0xAD), kVerify);
    EXPECT_EQ(switchOfFunction(0x1A), -1);
}

TEST(Encryption, LinesComeBackAndHoldNoLineEnds) {
    const std::string key = "k\x0D";
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    const std::string lines[] = {"", "plain text", all, std::string("\xE5\xE6\xE7\r\n", 5)};
    for (const std::string& line : lines) {
        const std::string coded = encryptLine(line, key);
        EXPECT_EQ(coded.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(decryptLine(coded, key), line);
    }
    // A line that ends in the escape byte: the byte is taken as it is and
    // nothing beyond the line is read.
    EXPECT_EQ(decryptLine("\xE7", "A"), std::string(1, static_cast<char>(0xE7 ^ 'A')));
}

}  // namespace
}  // namespace nib
