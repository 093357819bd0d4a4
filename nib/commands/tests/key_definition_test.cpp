#include "nib/commands/key_definition.h"

#include <gtest/gtest.h>

#include <map>

#include "nib/engine/display/message_codes.h"

namespace nib {
namespace {

class FakePrograms : public ProgramRecorder {
public:
    void recordProgram(char letter, const std::string& stream) override { programs[letter] = stream; }
    std::map<char, std::string> programs;
};

std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) text += static_cast<char>(value);
    return text;
}

struct Binding {
    int state;
    int slot;
    FunctionCode code;
};

struct ShortCase {
    const char* text;
    std::vector<Binding> bindings;  // what must hold afterwards
};

TEST(KeyDefinitions, ShortDefinitionsBindTheirRows) {
    const ShortCase cases[] = {
        // An upper-case letter binds its lower-case slot too, in both base states.
        {"A = DELW", {{0, 'A', 0x41}, {0, 'a', 0x41}, {2, 'A', 0x41}, {2, 'a', 0x41}, {1, 'A', 0x63}}},
        // A lower-case letter binds only itself.
        {"a = DELW", {{0, 'a', 0x41}, {2, 'a', 0x41}, {0, 'A', 0x13}, {2, 'A', 0x63}}},
        // PAGE names the PAGEUP key; GOLD gives the two GOLD rows.
        {"GOLD PAGE = CUT", {{1, 0x9A, 0x58}, {3, 0x9A, 0x58}, {0, 0x9A, 0x78}, {2, 0x9A, 0x78}}},
        {"gold\tpage=cut", {{1, 0x9A, 0x58}, {3, 0x9A, 0x58}}},
        {"INS KP1 = UNDL", {{0, 0x8D, 0x71}, {2, 0x8D, 0x40}}},
        {"GOLD OVS KP1 = UNDL", {{1, 0x8D, 0x71}, {3, 0x8D, 0x74}}},
        {"CMD x = FIND", {{2, 'x', 0x62}, {0, 'x', 0x13}}},
        {"GOLD CMD x = FIND", {{3, 'x', 0x62}, {1, 'x', 0x76}}},
        {"NOGOLD PF4 = FINDMC", {{0, 0x88, 0xE6}, {2, 0x88, 0xE6}, {1, 0x88, 0x71}}},
        // GOLD alone on the right is the GOLD function.
        {"F12 = GOLD", {{0, 0xA3, 0x15}, {2, 0xA3, 0x15}}},
        // A key on the right gives the code it has now in the state named there.
        {"F11 = GOLD PAGE", {{0, 0xA2, 0x52}}},
        {"F11 = CMD D", {{0, 0xA2, 0x20}}},
        {"^N = UP", {{0, 0x0E, 0x1C}}},
        {"DEL = RETURN", {{0, 0x7F, 0x21}}},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.text);
        KeyMap map;
        KeyDefinitions definitions(map);
        FakePrograms programs;
        EXPECT_EQ(definitions.define(c.text, false, false, programs), 0u);
        for (const Binding& b : c.bindings) {
            EXPECT_EQ(map.code(b.state, b.slot), b.code) << "state " << b.state << " slot " << b.slot;
        }
        EXPECT_TRUE(programs.programs.empty());
        EXPECT_EQ(definitions.longDefinitions(), 0);
    }
}

TEST(KeyDefinitions, BadDefinitionsChangeNothing) {
    const std::pair<const char*, kov::Status> cases[] = {
        {"DELW = A", msg::kFunctionNameOnLeft},
        {"GOLD = DELW", msg::kFunctionNameOnLeft},  // GOLD alone is GOLDFUN
        {"A DELW", msg::kKeydefNoEquals},
        {"A", msg::kKeydefNoEquals},
        {"", msg::kKeydefBadKeyspec},
        {"GOLD INS = DELW", msg::kKeydefBadKeyspec},
        {"= DELW", msg::kKeydefBadKeyspec},
        {"QQQ = DELW", msg::kKeydefBadKeyspec},
        {"TYPED A = DELW", msg::kKeydefBadKeyspec},
        {"A = QQQ", msg::kKeydefBadKeyspec},
        {"A = GOLD", 0},  // the one good row, as a control
        // The key map has no slot for 0xBE (nor any typed character above 0x7F).
        {"\xBE = DELW", msg::kInvalidKeyCharacter},
        {"\x80 = DELW", msg::kInvalidKeyCharacter},
        {"A = \xBF", msg::kInvalidKeyCharacter},
    };
    for (auto [text, status] : cases) {
        SCOPED_TRACE(text);
        KeyMap map;
        KeyDefinitions definitions(map);
        FakePrograms programs;
        EXPECT_EQ(definitions.define(text, false, false, programs), status);
        if (status != 0) {
            EXPECT_EQ(map.rows(), KeyMap().rows());
        }
        EXPECT_TRUE(programs.programs.empty());
    }
}

constexpr int E = 0xFE;  // escape of the recorded key stream

TEST(KeyDefinitions, LongDefinitionsRecordKeyStreams) {
    struct Case {
        const char* text;
        std::string stream;
        kov::Status status;
    };
    const Case cases[] = {
        {"A = DELW DELW", bytes({E, 1, 0xBA, 0x41, E, 1, 0xBA, 0x41}), 0},
        {"A = x", "x", 0},  // a typed character is not a function
        {"A = INS x y", bytes({E, 1, 0xB7, 'x', 'y'}), 0},
        {"A = OVS UP DOWN", bytes({E, 1, 0xB8, E, 1, 0x80, E, 1, 0x81}), 0},
        {"A = CMD 1 GOLD INS UP", bytes({E, 1, 0xB9, '1', E, 1, 0xB9, E, 1, 0xBA, 0x15, E, 1, 0x80}), 0},
        {"A = GOLD PAGE UP", bytes({E, 1, 0xBA, 0x15, E, 1, 0x9A, E, 1, 0x80}), 0},
        {"A = DELW TYPED set wrap 70", bytes({E, 1, 0xBA, 0x41, E, 1, 0xA7}) + "set wrap 70\r", 0},
        {"A = TYPED", bytes({E, 1, 0xA7, '\r'}), 0},
        // An item that does not parse ends the recording; the key keeps it.
        {"A = UP QQQ DOWN", bytes({E, 1, 0x80}), msg::kKeydefBadKeyspec},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KeyMap map;
        KeyDefinitions definitions(map);
        FakePrograms programs;
        EXPECT_EQ(definitions.define(c.text, false, false, programs), c.status);
        EXPECT_EQ(programs.programs, (std::map<char, std::string>{{'a', c.stream}}));
        EXPECT_EQ(map.code(kKeypadState, 'a'), 0x104);
        EXPECT_EQ(map.code(kCommandKeyState, 'A'), 0x104);
    }
}

TEST(KeyDefinitions, TheTwentySeventhLongDefinitionIsRefused) {
    KeyMap map;
    KeyDefinitions definitions(map);
    FakePrograms programs;
    for (int n = 1; n <= 26; ++n) {
        const std::string text = "F11 = UP " + std::string(1, static_cast<char>('A' + n - 1));
        ASSERT_EQ(definitions.define(text, false, false, programs), 0u);
        EXPECT_EQ(map.code(kKeypadState, 0xA2), 0x103 + n);
    }
    EXPECT_EQ(programs.programs.size(), 26u);
    EXPECT_EQ(programs.programs['z'], bytes({E, 1, 0x80, 'Z'}));
    EXPECT_EQ(definitions.define("F12 = UP DOWN", false, false, programs), msg::kTooManyLongKeydefs);
    EXPECT_EQ(map.code(kKeypadState, 0xA3), 0x00);
    // Short definitions still work.
    EXPECT_EQ(definitions.define("F12 = DOWN", false, false, programs), 0u);
    EXPECT_EQ(map.code(kKeypadState, 0xA3), 0x1D);
}

TEST(KeyDefinitions, ProgramsAndTeaching) {
    KeyMap map;
    KeyDefinitions definitions(map);
    FakePrograms programs;
    // DEFINE PROGRAM records even a single function, binds nothing and
    // takes no long-definition slot.
    EXPECT_EQ(definitions.define("x = DELW", true, false, programs), 0u);
    EXPECT_EQ(programs.programs, (std::map<char, std::string>{{'X', bytes({E, 1, 0xBA, 0x41})}}));
    EXPECT_EQ(map.rows(), KeyMap().rows());
    EXPECT_EQ(definitions.longDefinitions(), 0);
    EXPECT_EQ(definitions.define("PF2 = DELW", true, false, programs), msg::kKeydefBadKeyspec);
    // While teaching only short definitions are taken.
    EXPECT_EQ(definitions.define("A = DELW DELW", false, true, programs), msg::kLongKeydefWhileTeaching);
    EXPECT_EQ(definitions.define("A = DELW", false, true, programs), 0u);
    EXPECT_EQ(definitions.longDefinitions(), 0);
}

}  // namespace
}  // namespace nib
