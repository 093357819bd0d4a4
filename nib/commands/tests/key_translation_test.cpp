/*
 * Drives a KeyTranslator with events queued in a FakeTranslationHost and checks the function
 * codes, counts and shift states it produces, along with the messages, bells, prompts and taught
 * keys it sends to the host. The fixture keeps one map, host and translator for all steps of a
 * test, so shift state and pushed-back keys carry from one next() to the next. Table-driven tests
 * build a fresh set per case instead. Covered are GOLD prefixes, typed counts and their overflow,
 * pending counts, menu and literal codes, command-line results, teaching, the repeat prompt and
 * typing modes.
 */
#include "nib/commands/key_translation.h"

#include <gtest/gtest.h>

#include "nib/engine/display/message_codes.h"
#include "nib/commands/tests/translation_harness.h"

namespace nib {
namespace {

using testing::FakeTranslationHost;
using testing::key;

class KeyTranslationTest : public ::testing::Test {
protected:
    void type(std::initializer_list<std::string_view> words) {
        for (std::string_view word : words) host.events.push_back(key(word));
    }
    // A missing function fails the test but returns a default Translated, so the caller's
    // comparison still runs.
    Translated next() {
        std::optional<Translated> result = translator.nextFunction();
        EXPECT_TRUE(result.has_value());
        return result.value_or(Translated{});
    }

    KeyMap keyMap;
    FakeTranslationHost host;
    KeyTranslator translator{keyMap, host};
};

// In expected, the count is a value and a flag that is true only where a count was given; endState
// is the shift state once the function comes out.
struct SequenceCase {
    const char* what;
    bool commandKeys;  // start in the command-key state
    std::vector<std::string_view> keys;
    Translated expected;
    int endState;
};

TEST_F(KeyTranslationTest, SequencesGiveTheirFunctionAndCount) {
    const SequenceCase cases[] = {
        {"F1 is GOLD", false, {"F1", "KP0"}, {0x2F, {1, false}}, kKeypadState},
        {"Num Lock is GOLD too", false, {"NUMLCK", "KP0"}, {0x2F, {1, false}}, kKeypadState},
        {"typed letter runs the typing function", false, {"x"}, {fn::kInsertTyped, {1, false}}, kKeypadState},
        {"GOLD GOLD GOLD returns to the keypad state", false, {"PF1", "PF1", "PF1", "x"},
         {fn::kInsertTyped, {1, false}}, kKeypadState},
        {"12D deletes 12 characters", true, {"1", "2", "D"}, {0x20, {12, true}}, kCommandKeyState},
        {"-12D counts backwards", true, {"-", "1", "2", "D"}, {0x20, {-12, true}}, kCommandKeyState},
        {"GOLD unbound key then a key", false, {"PF1", "FIND", "UP"}, {0x1C, {1, false}}, kKeypadState},
        {"GOLD UP is TOP", false, {"PF1", "UP"}, {0x31, {1, false}}, kKeypadState},
        {"command-key GOLD DOWN is TOP", true, {"PF1", "PF1", "DOWN"}, {0x31, {1, false}}, kCommandKeyState},
        {"^B is NOP and cancels GOLD", false, {"PF1", "^B", "UP"}, {0x1C, {1, false}}, kKeypadState},
        {"HOME key", false, {"HOME"}, {0x22, {1, false}}, kKeypadState},
    };
    // Each case gets its own map, host and translator, and its whole key sequence must be used up
    // by a single nextFunction call.
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        KeyMap freshMap;
        FakeTranslationHost freshHost;
        KeyTranslator fresh(freshMap, freshHost);
        if (c.commandKeys) fresh.enterCommandKeys();
        for (std::string_view word : c.keys) freshHost.events.push_back(key(word));
        std::optional<Translated> result = fresh.nextFunction();
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.expected);
        EXPECT_EQ(fresh.shiftState(), c.endState);
        EXPECT_TRUE(freshHost.events.empty());
    }
}

// With no keys left after the invalid-command message, nextFunction gives nothing, and the GOLD
// state has been dropped.
TEST_F(KeyTranslationTest, GoldWithAnUnboundKeyShowsInvalidCommandAndGoesBackToTheBaseState) {
    type({"PF1", "FIND"});
    EXPECT_FALSE(translator.nextFunction());  // the keys run out after the message
    EXPECT_EQ(host.messages, std::vector<std::uint32_t>{msg::kInvalidCommand});
    EXPECT_EQ(translator.shiftState(), kKeypadState);
}

// The count 5 is thrown away at the unbound g, so D gets the default {1, false}.
TEST_F(KeyTranslationTest, InvalidCodeResetsATypedCount) {
    translator.enterCommandKeys();
    type({"5", "g", "D"});  // command-key "g" is unbound
    EXPECT_EQ(next(), (Translated{0x20, {1, false}}));
}

// Two PF1 presses from the keypad state leave a GOLD state, but running out of input brings back
// the keypad state.
TEST_F(KeyTranslationTest, PfOneThreeTimesPassesThroughTheGoldStates) {
    type({"PF1", "PF1"});
    EXPECT_FALSE(translator.nextFunction());
    EXPECT_EQ(translator.shiftState(), kKeypadState);  // restored when input ended
    // In the command-key GOLD state PF1 is 0x06: the keypad state, so a
    // letter then types even though the base state is the command-key one.
    translator.enterCommandKeys();
    type({"PF1", "PF1", "PF1", "a"});
    EXPECT_EQ(next().code, fn::kInsertTyped);
    EXPECT_EQ(translator.shiftState(), kCommandKeyState);
}

TEST_F(KeyTranslationTest, ControlSAndQAreNoOperations) {
    type({"^S", "^Q", "PF1", "^S", "UP"});
    // ^S and ^Q do nothing; after GOLD, ^S cancels it so UP is plain UP.
    EXPECT_EQ(next(), (Translated{0x1C, {1, false}}));
    EXPECT_TRUE(host.messages.empty());
}

// Before a digit is added to a count already above 214748363, the count restarts from zero with a
// bell, and the digit begins the new count. For eleven 9s, 999999999 resets at the tenth digit,
// leaving 9 and then 99 with one bell.
TEST_F(KeyTranslationTest, CountPastTheLimitStartsAgainFromZeroWithTheBell) {
    struct Case {
        std::string_view digits;
        std::int32_t count;
        int bells;
    };
    const Case cases[] = {
        {"214748363", 214748363, 0},
        {"2147483639", 2147483639, 0},    // 214748363 is not above the limit
        {"2147483640", 0, 1},             // 214748364 is: reset before the 0
        {"21474836405", 5, 1},            // then counting goes on from there
        {"99999999999", 99, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.digits));
        KeyMap freshMap;
        FakeTranslationHost freshHost;
        KeyTranslator fresh(freshMap, freshHost);
        fresh.enterCommandKeys();
        // The digits go in as typed characters, with D (command-key delete) as the function that
        // takes the count.
        for (char digit : c.digits) freshHost.events.push_back(typedKey(static_cast<std::uint8_t>(digit)));
        freshHost.events.push_back(key("D"));
        std::optional<Translated> result = fresh.nextFunction();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->count, (Count{c.count, true}));
        EXPECT_EQ(freshHost.bells, c.bells);
    }
}

// A pending count goes to the next function only; the second UP has the default count.
TEST_F(KeyTranslationTest, PendingCountIsTakenByTheNextFunction) {
    translator.setPendingCount({7, true});
    type({"UP", "UP"});
    EXPECT_EQ(next(), (Translated{0x1C, {7, true}}));
    EXPECT_EQ(next(), (Translated{0x1C, {1, false}}));
}

// A function event gives its code as it is and drops the GOLD state that came before it.
TEST_F(KeyTranslationTest, MenuCommandsCarryTheirCodeAndRestoreTheBaseState) {
    host.events = {key("PF1"), functionKey(0x24)};
    EXPECT_EQ(next(), (Translated{0x24, {1, false}}));
    EXPECT_EQ(translator.shiftState(), kKeypadState);
}

// The character after the literal-code key is run as a function code: typed 0x41 gives function
// 0x41.
TEST_F(KeyTranslationTest, LiteralCodeKeyRunsTheCodeOfTheNextKey) {
    host.events = {namedKey(keys::kLiteralCode), typedKey(0x41), namedKey(keys::kLiteralCode), typedKey(0x15),
                   key("UP")};
    EXPECT_EQ(next().code, 0x41);
    // 0x15 is GOLDFUN: a prefix, acted on, so the next key is GOLD-shifted.
    EXPECT_EQ(next().code, 0x31);
}

// A command-line result's count becomes a given count, so {0x1D, 3} comes out as 0x1D with {3,
// true}.
TEST_F(KeyTranslationTest, CommandLineYieldsTheNextCodeAndItsCount) {
    host.commandLine = CommandLineResult{0x1D, 3};
    host.events = {key("PF1"), key("KP7")};
    EXPECT_EQ(next(), (Translated{0x1D, {3, true}}));
    // A command line that yields a prefix has it acted on: GOLD, then UP.
    host.commandLine = CommandLineResult{fn::kGold, std::nullopt};
    host.events = {key("F7"), key("UP")};
    EXPECT_EQ(next().code, 0x31);
}

// Named keys 0x100 and 0x1FF have no map slot and are skipped, while the typed 0xE9 still gives
// insert typing.
TEST_F(KeyTranslationTest, KeysOutsideTheMapAreIgnored) {
    // Shift with a named key gives key number 0x100, which has no slot.
    host.events = {namedKey(0x100), typedKey(0xE9), namedKey(0x1FF), key("UP")};
    EXPECT_EQ(next().code, fn::kInsertTyped);  // 0xE9 is typed in every state
    EXPECT_EQ(next().code, 0x1C);
}

// Event kinds 2, 3 and 4 move the shift state before the key is looked up. The expected codes come
// from DOWN's row, 1D 32 1D 31, read in the state reached, e.g. 0x32 in GOLD and 0x31 in
// command-key GOLD.
TEST_F(KeyTranslationTest, ShiftEventKindsAdvanceTheState) {
    host.events = {{2, 0x81}};
    EXPECT_EQ(next().code, 0x32);  // keypad -> GOLD: DOWN is BOTTOM
    host.events = {key("PF1"), key("PF1"), {3, 0x81}};
    EXPECT_EQ(next().code, 0x1D);  // command-key GOLD -> keypad: DOWN
    translator.enterCommandKeys();
    host.events = {{4, 0x81}};
    EXPECT_EQ(next().code, 0x32);  // command-key -> GOLD
    host.events = {key("PF1"), {2, 0x81}};
    EXPECT_EQ(next().code, 0x31);  // GOLD -> command-key GOLD: DOWN is TOP
}

// Keys read from input while teaching go to host.taught, but the ^T that ends teaching and keys
// given to pushBack are left out.
TEST_F(KeyTranslationTest, TeachingRecordsNewKeysButNotEndTeachOrPushedBackKeys) {
    host.teach = true;
    host.events = {key("PF1"), key("UP"), key("^T")};
    EXPECT_EQ(next().code, 0x31);
    EXPECT_EQ(next().code, fn::kEndTeach);
    EXPECT_EQ(host.taught, (std::vector<KeyEvent>{key("PF1"), key("UP")}));
    translator.pushBack(key("DOWN"));
    EXPECT_EQ(next().code, 0x1D);
    EXPECT_EQ(host.taught.size(), 2u);
}

// GOLD 3 opens the prompt already holding 3. Then 5 appends, DEL removes it, 2 appends, and UP
// ends the prompt, so UP gets the count 32; the host shows the prompt after each change.
TEST_F(KeyTranslationTest, RepeatPromptReadsACountThenRepeatsTheNextKey) {
    type({"PF1", "3"});
    const Translated prompt = next();
    ASSERT_EQ(prompt.code, fn::kRepeatPrompt);
    type({"5", "DEL", "2", "UP"});
    translator.repeatPrompt();
    EXPECT_EQ(host.prompts, (std::vector<std::string>{"Repeat:3", "Repeat:35", "Repeat:3", "Repeat:32"}));
    EXPECT_EQ(next(), (Translated{0x1C, {32, true}}));
}

// overstrikeFor with a count of 2 from command keys switches to the keypad state in overstrike.
// Only after two characterTyped calls does it come back to the command-key state with insert
// typing.
TEST_F(KeyTranslationTest, TypingModes) {
    EXPECT_EQ(translator.typingFunction(), fn::kInsertTyped);
    translator.toggleTyping();
    type({"x"});
    EXPECT_EQ(next().code, fn::kOverstrikeTyped);
    translator.keypadInsert();
    translator.enterCommandKeys();
    // Command-key "C": overstrike for two characters, then the command keys.
    translator.overstrikeFor({2, true});
    EXPECT_EQ(translator.shiftState(), kKeypadState);
    EXPECT_EQ(translator.typingFunction(), fn::kOverstrikeTyped);
    translator.characterTyped();
    EXPECT_EQ(translator.typingFunction(), fn::kOverstrikeTyped);
    translator.characterTyped();
    EXPECT_EQ(translator.shiftState(), kCommandKeyState);
    EXPECT_EQ(translator.typingFunction(), fn::kInsertTyped);
    // commandMode(false) has no effect once command keys are left, while commandMode(true) goes
    // back to the command-key state from the keypad one.
    translator.commandMode(false);
    translator.leaveCommandKeys();
    translator.commandMode(false);
    EXPECT_EQ(translator.shiftState(), kKeypadState);  // the switch is off
    translator.commandMode(true);
    EXPECT_EQ(translator.shiftState(), kCommandKeyState);
}

}  // namespace
}  // namespace nib
