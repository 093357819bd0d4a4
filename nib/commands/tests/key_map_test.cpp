/*
 * Checks the default key map against text tables of expected codes, both by reading map slots
 * directly and by sending each key through a KeyTranslator put into the matching shift state.
 * expectedMap turns the tables into key events with one code per state, and enter reaches a state
 * by entering command keys and queueing PF1 presses. Further tests cover unlisted slots holding
 * kInvalid, the internal keys of recorded streams, the application keypad switch on GOLD 7, and
 * prefix lookup of key and function names.
 */
#include "nib/commands/key_map.h"

#include <gtest/gtest.h>

#include <sstream>

#include "nib/commands/key_names.h"
#include "nib/commands/key_translation.h"
#include "nib/commands/tests/translation_harness.h"

namespace nib {
namespace {

// The default key map as the editor's documentation lists it: a key (by
// name, or a character) and its code in the keypad, GOLD, command-key and
// command-key GOLD states.
const char* const kNamedAndControlRows[] = {
    "UP 1C 31 1C 31",       "DOWN 1D 32 1D 31",     "RIGHT 1A 51 1A 51",    "LEFT 1B 52 1B 52",
    "ENTER 8E 75 B7 75",    "PF1 01 03 01 06",      "PF2 F4 71 26 71",      "PF3 63 62 63 62",
    "PF4 26 71 26 71",      "COMMA 20 72 20 72",    "MINUS 26 71 26 71",    "PERIOD 56 57 56 57",
    "KP0 2C 2F 2C 2F",      "KP1 40 74 40 74",      "KP2 25 28 25 28",      "KP3 66 67 66 67",
    "KP4 2D 32 2D 32",      "KP5 2E 31 2E 31",      "KP6 58 59 58 59",      "KP7 6E 11 6E 11",
    "KP8 64 6F 64 6F",      "KP9 65 70 65 70",      "FIND 62 00 62 00",     "INSERT B5 B5 B5 B5",
    "REMOVE 20 72 20 72",   "SELECT 56 57 56 57",   "PAGEUP 78 52 78 52",   "PAGEDN 77 51 77 51",
    "F5 1C 31 1C 31",       "F6 20 72 20 72",       "F7 11 11 11 11",       "F8 1A 51 1A 51",
    "F9 1D 32 1D 32",       "F10 11 00 11 00",      "F11 00 00 00 00",      "F12 00 00 00 00",
    "F13 42 42 42 42",      "F14 00 00 00 00",      "F15 F4 F4 F4 F4",      "F16 11 00 11 00",
    "F17 00 00 00 00",      "F18 00 00 00 00",      "F19 00 00 00 00",      "F20 00 00 00 00",
    "BAKTAB 00 00 00 00",   "NUMLCK 01 03 01 00",   "SCRLCK 63 62 63 62",   "SYSREQ 26 71 26 71",
    "BREAK 00 00 00 00",    "STAR 63 62 63 62",     "PLUS 41 73 41 73",     "SLASH F4 00 F4 00",
    "PAUSE 00 00 00 00",    "HOME 22 31 22 31",     "END FD 32 FD 32",
    "^@ 44 44 44 45",       "^A B5 5C 5C 5C",       "^B 04 04 04 04",       "^C 04 04 04 04",
    "^Q 04 04 04 04",       "^S 04 04 04 04",       "^D 27 27 27 3C",       "^E FD FD FD FD",
    "^F 93 93 93 93",       "^G 13 46 46 32",       "BS 1F 22 1B 22",       "TAB 13 101 101 101",
    "^J 42 42 42 11F",      "^K A9 8D 8D E0",       "LF 13 2A 2A 96",       "RETURN 21 102 102 81",
    "^N 78 78 78 A6",       "^O AA 7B 7B 7C",       "^P EC EC EC EC",       "^R 3F 3F 3F 91",
    "^T 3E 3E 3E 3D",       "^U 43 43 43 43",       "^V EB EB EB EB",       "^W 9F 9F 9F 9F",
    "^X A8 A7 A7 A7",       "^Y 9B 9B 9B C8",       "^Z 8F 8F 8F 8F",       "ESC 8E 8E 5E 5E",
    "^\\ AE AE AE AF",      "^] AC 9E 9E E2",       "^^ 90 90 90 67",       "^_ E6 E6 E6 E6",
    "SPACE 13 1A 1A BD",    "DEL 1F 1B 1B 00",
};

// Printable characters: the keypad state types them (0x13).
const char* const kPrintableRows[] = {
    "! 00 04 103", "\" 49 49 4D", "# 34 34 33",  "$ 95 95 C9",  "% B1 B1 11E", "& 00 C7 B0",
    "' 47 47 4A",  "( 00 DE A2",  ") 00 DF A3",  "* 39 39 85",  "+ 37 37 83",  ", 5A 5A 00",
    "- 12 12 82",  ". 30 30 80",  "/ 3A 3A 84",  "0 6D 07 B3",  "1 6D 08 50",  "2 6D 09 4F",
    "3 6D 0A 4F",  "4 6D 0B 4F",  "5 6D 0C 00",  "6 6D 0D CA",  "7 6D 0E 11",  "8 6D 0F F7",
    "9 6D 10 97",  ": 28 28 00",  "; 21 21 00",  "< 7A 7A 00",  "= 8B 8B 3B",  "> 79 79 BB",
    "? 98 98 FB",  "@ 44 44 45",  "A 63 63 FF",  "B 94 94 54",  "C 5B 5B 92",  "D 20 20 71",
    "E 9C 9C 24",  "F 62 62 99",  "G 00 46 F8",  "H 86 86 88",  "I 5E 5E E8",  "J 29 29 00",
    "K 7D 7D DA",  "L 2B 2B 7E",  "M DB DB DB",  "N 77 77 100", "O 60 60 AA",  "P F9 F9 FA",
    "Q 4E 4E 23",  "R 7F 7F 53",  "S 61 61 00",  "T 03 03 55",  "U A4 A4 56",  "V FC FC AD",
    "W 40 40 E4",  "X 76 76 B2",  "Y 9A 9A 00",  "Z 41 41 F2",  "[ 5D 5D 69",  "\\ 89 89 8A",
    "] 59 59 E1",  "^ 87 87 8C",  "_ A1 A1 00",  "` 48 48 4B",  "{ 68 68 6A",  "| 4C 4C E7",
    "} 36 36 35",  "~ A0 A0 00",
};

// One row of the expected map: a key and its code in each shift state, in the order keypad, GOLD,
// command-key, command-key GOLD.
struct Expected {
    KeyEvent key;
    FunctionCode codes[kShiftStates];
};

// Named and control rows give a name and four hex codes. Printable rows give the character and
// only three codes, because the keypad state always holds kTypingFunction. Each upper-case letter
// also adds its lower-case letter with the same codes, except command-key g, which is kInvalid.
std::vector<Expected> expectedMap() {
    std::vector<Expected> rows;
    // Takes the next whitespace-separated word and parses it as hex, e.g. "101" becomes 0x101.
    auto read = [](std::istringstream& in) {
        std::string hex;
        in >> hex;
        return static_cast<FunctionCode>(std::stoi(hex, nullptr, 16));
    };
    for (const char* row : kNamedAndControlRows) {
        std::istringstream in(row);
        std::string name;
        in >> name;
        Expected e{testing::key(name), {}};
        for (FunctionCode& code : e.codes) code = read(in);
        rows.push_back(e);
    }
    for (const char* row : kPrintableRows) {
        // The first character of a printable row is the key itself (it may be '"' or '\\'), so
        // parsing starts just after it.
        std::istringstream in(row + 1);
        const auto c = static_cast<std::uint8_t>(row[0]);
        // A braced initializer list evaluates its elements left to right, so the three reads take
        // the row's codes in order.
        Expected e{typedKey(c), {fn::kTypingFunction, read(in), read(in), read(in)}};
        rows.push_back(e);
        if (c >= 'A' && c <= 'Z') {
            Expected lower = e;
            lower.key = typedKey(static_cast<std::uint8_t>(c + 0x20));
            if (c == 'G') lower.codes[kCommandKeyState] = fn::kInvalid;  // command-key "g"
            rows.push_back(lower);
        }
    }
    return rows;
}

// Puts the translation into `state` with its base state kept as it was.
void enter(KeyTranslator& translator, testing::FakeTranslationHost& host, int state) {
    // GOLD reaches state 1, and GOLD again state 3.
    if (state >= kCommandKeyState) translator.enterCommandKeys();
    // PF1 presses are only queued. The translator acts on them while reading toward the key under
    // test, so they have to be pushed before that key.
    if (state == kGoldState || state == kCommandGoldState) host.events.push_back(namedKey(keys::kPf1));
    if (state == kCommandGoldState) host.events.push_back(namedKey(keys::kPf1));
}

// For every row and state the map slot must match the table. Codes at or below kLastPrefix are
// skipped through translation, except kTypingFunction, which translation reports as kInsertTyped.
// Each state gets a fresh map, host and translator, so a shift from one state cannot carry into
// the next.
TEST(DefaultKeyMap, EveryKeyGivesTheCodeOfTheTableInEveryState) {
    const std::vector<Expected> rows = expectedMap();
    // The 89 are 55 named keys plus 34 control keys; the 94 are 68 printable rows plus the 26
    // lower-case letters added for A to Z.
    ASSERT_EQ(rows.size(), 89u + 94u);  // every slot of the map but the unnamed internal keys
    const KeyMap map;
    for (const Expected& row : rows) {
        SCOPED_TRACE(::testing::Message() << "key 0x" << std::hex << keyNumberOf(row.key));
        for (int state = 0; state < kShiftStates; ++state) {
            SCOPED_TRACE(::testing::Message() << "state " << state);
            EXPECT_EQ(map.code(state, keySlot(keyNumberOf(row.key))), row.codes[state]);
            // Through the translation: functions come out as they are,
            // the typing function as insert typing.
            FunctionCode code = row.codes[state];
            if (code <= fn::kLastPrefix && code != fn::kTypingFunction) continue;
            if (code == fn::kTypingFunction) code = fn::kInsertTyped;
            KeyMap keyMap;
            testing::FakeTranslationHost host;
            KeyTranslator translator(keyMap, host);
            enter(translator, host, state);
            host.events.push_back(row.key);
            const std::optional<Translated> result = translator.nextFunction();
            ASSERT_TRUE(result);
            EXPECT_EQ(result->code, code);
        }
    }
}

// Marks each slot named by a table row, plus every number from kInsertState to kLiteralCode; every
// other slot must hold kInvalid in all four states.
TEST(DefaultKeyMap, SlotsNotInTheTablesHoldInvalid) {
    const std::vector<Expected> rows = expectedMap();
    std::vector<bool> listed(kKeySlots, false);
    for (const Expected& row : rows) listed[keySlot(keyNumberOf(row.key))] = true;
    for (std::uint16_t internal = keys::kInsertState; internal <= keys::kLiteralCode; ++internal) {
        listed[keySlot(internal)] = true;
    }
    const KeyMap map;
    for (int slot = 0; slot < kKeySlots; ++slot) {
        if (listed[slot]) continue;
        for (int state = 0; state < kShiftStates; ++state) {
            EXPECT_EQ(map.code(state, slot), fn::kInvalid) << "slot 0x" << std::hex << slot;
        }
    }
}

// Each internal key used by recorded streams has the same code in all four states.
TEST(DefaultKeyMap, InternalKeysOfRecordedStreams) {
    const KeyMap map;
    const std::pair<std::uint16_t, FunctionCode> internal[] = {
        {keys::kInsertState, 0x5E}, {keys::kOverstrikeState, 0x5C},
        {keys::kCommandState, 0xB8}, {keys::kLiteralCode, 0x14}};
    for (auto [key, code] : internal) {
        for (int state = 0; state < kShiftStates; ++state) EXPECT_EQ(map.code(state, keySlot(key)), code);
    }
}

// The switch flips GOLD 7 between kCommandLine and kRepeatPrompt, but a binding made with bind
// survives it. Command-key GOLD 7 stays kCommandLine.
TEST(DefaultKeyMap, ApplicationKeypadSwitchMovesOnlyGoldSeven) {
    KeyMap map;
    map.setApplicationKeypad(false);
    EXPECT_EQ(map.code(kGoldState, '7'), fn::kCommandLine);
    map.setApplicationKeypad(true);
    EXPECT_EQ(map.code(kGoldState, '7'), fn::kRepeatPrompt);
    map.bind(kGoldState, '7', 0x20);
    map.setApplicationKeypad(false);
    EXPECT_EQ(map.code(kGoldState, '7'), 0x20);  // a definition of its own is kept
    EXPECT_EQ(map.code(kCommandGoldState, '7'), fn::kCommandLine);
}

// Names match by prefix: the first row whose name begins with the word wins. So "F" gives F1's
// number and "C" gives CUT, while unknown and empty words give nullopt.
TEST(KeyNames, FirstRowBeginningWithTheWordWins) {
    const std::pair<std::string_view, std::uint16_t> keysByWord[] = {
        {"PAGE", 0x19A}, {"DEL", 0x7F},  {"DELETE", 0x198}, {"LF", 0x0C},  {"F1", 0x185},
        {"F", 0x185},    {"DO", 0x181},  {"HKEY", 0x1A6},   {"KP", 0x18C}, {"^", 0x00},
        {"RET", 0x0D},   {"END", 0x1B6}, {"SE", 0x199},  {"S", 0x20},
    };
    for (auto [word, number] : keysByWord) {
        EXPECT_EQ(keyNamed(word), number) << word;
    }
    EXPECT_EQ(keyNamed("NOSUCH"), std::nullopt);
    EXPECT_EQ(keyNamed(""), std::nullopt);
    EXPECT_EQ(functionNamed("GOLD"), 0x15);
    EXPECT_EQ(functionNamed("DEL"), 0x26);  // DELLN comes before DELW and DELC
    EXPECT_EQ(functionNamed("C"), 0x58);    // CUT
    EXPECT_EQ(functionNamed("FINDM"), 0xE6);
    EXPECT_EQ(functionNamed("NOSUCH"), std::nullopt);
}

}  // namespace
}  // namespace nib
