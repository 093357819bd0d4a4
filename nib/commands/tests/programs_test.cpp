// Teach mode and programs on the whole editor: programs are taught by keys
// or written as recorded key streams, run, nested and ended, and what they
// type shows on the screen.
#include <gtest/gtest.h>

#include <map>

#include "nib/commands/editor.h"
#include "nib/commands/programs/program_buffers.h"
#include "nib/commands/recorded_keys.h"
#include "nib/commands/tests/scripted_keys.h"
#include "nib/engine/interrupt.h"
#include "nib/tests/harness/recording_window.h"

namespace nib {
namespace {

// Scripted keys whose menu choices bring their count and text, as the
// keyboard input hands them over just before their kind-5 event.
class MenuKeys : public testing::EditorScript {
public:
    std::optional<KeyEvent> readKey() override {
        if (window != nullptr) {
            firstRowsSeen.push_back(window->row(1));
            bottomRowsSeen.push_back(window->row(25));
            promptRowsSeen.push_back(window->row(24));
        }
        std::optional<KeyEvent> key = EditorScript::readKey();
        if (key && key->kind == key_kind::kFunction && editor != nullptr) {
            if (auto menu = menus.find(key->code); menu != menus.end()) editor->takeMenuArguments(menu->second);
        }
        return key;
    }
    Editor* editor = nullptr;
    std::map<std::uint16_t, MenuCommand> menus;
    // The first screen row as the window had it at each keyboard read.
    testing::RecordingWindow* window = nullptr;
    std::vector<std::string> firstRowsSeen;
    std::vector<std::string> bottomRowsSeen;
    std::vector<std::string> promptRowsSeen;
};

// A recorded key stream built from typed text and function codes.
struct Stream {
    Stream& type(std::string_view text) {
        for (char ch : text) appendRecordedKey(bytes, typedKey(static_cast<std::uint8_t>(ch)));
        return *this;
    }
    Stream& function(std::uint16_t code) {
        appendRecordedKey(bytes, functionKey(code));
        return *this;
    }
    Stream& menu(std::uint16_t code, std::int32_t count, std::string text = {}) {
        appendRecordedMenuCommand(bytes, {code, count, std::move(text)});
        return *this;
    }
    std::string bytes;
};

constexpr std::uint16_t kRunSelected = 0x3F;
constexpr std::uint16_t kRunNamed = 0x44;
constexpr std::uint16_t kFlowControl = 0xFC;

// One editor: each row of a table gets its own.
struct Session {
    Session() {
        keys.editor = &editor;
        keys.window = &window;
    }
    ~Session() { userInterrupt() = false; }

    void program(char letter, const Stream& stream) {
        setProgramText(*programBuffer(programBufferName(static_cast<unsigned char>(letter)), true), stream.bytes);
    }
    void run(char letter, std::int32_t count = 1) {
        editor.runner().run(programBuffer(programBufferName(static_cast<unsigned char>(letter)), false), count);
        editor.run();
    }

    testing::RecordingWindow window;
    MenuKeys keys;
    Editor editor{window, keys, {.columns = 80, .colour = false}};
};

class ProgramsTest : public ::testing::Test, public Session {};

TEST_F(ProgramsTest, TaughtKeysAreTypedOnceAndRunAgainWithACount) {
    keys.press({"^T"});
    keys.type("abc");
    keys.press({"^T"});
    editor.run();
    EXPECT_EQ(window.row(1), "abc");
    EXPECT_FALSE(editor.runner().teaching());
    // A state key (keypad state, insert typing), then the three characters.
    EXPECT_EQ(programText(*findBuffer("_PA")), "\xFE\x01\xB7" "abc");
    // Command-key state: 2 ^R runs the selected program twice.
    keys.press({"ESC", "2", "^R"});
    editor.run();
    EXPECT_EQ(window.row(1), "abcabcabc");
    // The program's state key does not outlast it.
    EXPECT_EQ(editor.translator().shiftState(), kCommandKeyState);
}

TEST_F(ProgramsTest, RunNamedProgramAsksForTheLetter) {
    program('B', Stream().type("xy"));
    keys.keys.push_back(functionKey(kRunNamed));
    keys.type("b");
    editor.run();
    EXPECT_EQ(window.row(1), "xy");
    ASSERT_GE(keys.promptRowsSeen.size(), 2u);
    // The letter was read with the prompt showing; the prompt goes after it.
    EXPECT_EQ(keys.promptRowsSeen[1], "Program to execute:");
    EXPECT_EQ(window.row(24), "");
}

TEST_F(ProgramsTest, ControlTAtTheTeachPromptCancels) {
    keys.press({"^T", "^T"});
    editor.run();
    EXPECT_FALSE(editor.runner().teaching());
    EXPECT_EQ(window.row(25), "Teach mode cancelled");
    EXPECT_EQ(findBuffer("_PA"), nullptr);
}

TEST_F(ProgramsTest, ControlREndsTeachingAndThenRunsTheProgram) {
    keys.press({"^T"});
    keys.type("ab");
    keys.press({"^R"});
    editor.run();
    EXPECT_EQ(window.row(1), "abab");
    EXPECT_EQ(programText(*findBuffer("_PA")), "\xFE\x01\xB7" "ab");
}

TEST_F(ProgramsTest, AMenuChoiceIsTaughtWithItsCountAndText) {
    keys.menus[0x94] = {0x94, 3, {}};          // insert blanks, count 3
    keys.menus[0xFE] = {0xFE, std::nullopt, "shown"};  // show a text
    keys.press({"^T"});
    keys.type("x");
    keys.keys.push_back(functionKey(0x94));
    keys.keys.push_back(functionKey(0xFE));
    keys.press({"^T"});
    editor.run();
    // The blanks go in after the cursor.
    ASSERT_EQ(editor.primaryBuffer()->topRecord->view(), "x   ");
    keys.menus.clear();
    keys.press({"^R"});
    editor.run();
    EXPECT_EQ(editor.primaryBuffer()->topRecord->view(), "xx      ");
    EXPECT_EQ(window.row(25).substr(0, 5), "shown");
}

TEST_F(ProgramsTest, AProgramThatRunsItselfIsRefusedAndGoesOn) {
    program('A', Stream().type("x").function(kRunSelected).type("y"));
    run('A');
    EXPECT_EQ(window.row(1), "xy");
    EXPECT_EQ(window.row(25), "Recursive program call");
}

// Programs A, B, ... each type their letter, call the next, and type their
// capital: twenty nest; the twenty-first call is refused and the innermost
// program is abandoned.
TEST(Programs, TwentyNestedCallsRunAndTheTwentyFirstIsTooDeep) {
    struct Row {
        int programs;
        const char* text;
        const char* message;
    };
    const Row rows[] = {
        {20, "abcdefghijklmnopqrstTSRQPONMLKJIHGFEDCBA", ""},
        {21, "abcdefghijklmnopqrstSRQPONMLKJIHGFEDCBA", "Program calls too deep"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.programs);
        Session session;
        for (int i = 0; i < row.programs; ++i) {
            const char letter = static_cast<char>('a' + i);
            Stream stream;
            stream.type(std::string(1, letter));
            if (i + 1 < row.programs) stream.function(kRunNamed).type(std::string(1, static_cast<char>(letter + 1)));
            stream.type(std::string(1, static_cast<char>(letter - 0x20)));
            session.program(static_cast<char>(letter - 0x20), stream);
        }
        session.run('A');
        EXPECT_EQ(session.window.row(1), row.text);
        EXPECT_EQ(session.window.row(25), row.message);
        EXPECT_FALSE(session.editor.runner().running());
    }
}

TEST(Programs, FlowControlAndExitOperators) {
    struct Row {
        const char* name;
        Stream stream;
        const char* keyboard;  // typed while the program has handed the keys over
        const char* text;
        const char* message;
    };
    const Row rows[] = {
        {"E ends the program", Stream().type("a").function(kFlowControl).type("Eb"), "", "a", ""},
        {"E with count 0 does not", Stream().type("a").menu(kFlowControl, 0).type("Eb"), "", "ab", ""},
        {"U hands the keys over until ^R", Stream().type("a").function(kFlowControl).type("Ub"), "k\x12", "akb", ""},
        {"another operator is refused", Stream().type("a").function(kFlowControl).type("Qb"), "", "a",
         "Invalid flow control operator"},
        {"0x136 ends the program", Stream().type("a").function(0x136).type("b"), "", "a", ""},
        {"0x136 with count 0 does not", Stream().type("a").menu(0x136, 0).type("b"), "", "ab", ""},
        // REP loops until number buffer 0 reaches 3: add 1, compare
        // "at least 3", exit when so.
        {"REP restarts the program",
         Stream().type("a").menu(0x37, 1).menu(0xFB, 3).type("H").function(0x136).function(0xF0), "", "aaa", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session session;
        session.keys.type(row.keyboard);
        session.program('A', row.stream);
        session.run('A');
        EXPECT_EQ(session.window.row(1), row.text);
        EXPECT_EQ(session.window.row(25), row.message);
        EXPECT_FALSE(session.editor.runner().running());
    }
}

// A program hands the keys to the keyboard ("U") to show what the screen
// had by then: nothing while "Verify" is off, unless the program turned it on.
TEST(Programs, VerifyDecidesWhetherTheScreenFollowsARunningProgram) {
    struct Row {
        const char* name;
        Stream stream;
        const char* seen;
    };
    const Row rows[] = {
        {"Verify off", Stream().type("ab").function(kFlowControl).type("U"), ""},
        {"turned on by the program", Stream().type("a").menu(0xAD, 1).type("b").function(kFlowControl).type("U"), "ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session session;
        session.editor.commands().switches().set(kVerify, 0);
        session.keys.type("\x12");  // ^R hands the keys back
        session.program('A', row.stream);
        session.run('A');
        ASSERT_FALSE(session.keys.firstRowsSeen.empty());
        EXPECT_EQ(session.keys.firstRowsSeen.front(), row.seen);
        // "Working" stands over the mode indicator while programs run.
        EXPECT_NE(session.keys.bottomRowsSeen.front().find("Working"), std::string::npos);
        EXPECT_FALSE(session.editor.runner().running());
        EXPECT_EQ(session.window.row(1), "ab");  // all shown once the program ended
        EXPECT_EQ(session.window.row(25).find("Working"), std::string::npos);
    }
}

TEST_F(ProgramsTest, AnInterruptEmptiesTheStack) {
    program('A', Stream().type("a"));
    userInterrupt() = true;
    run('A', 999999999);
    EXPECT_EQ(window.row(1), "");
    EXPECT_EQ(window.row(25), "Operation aborted by user");
    EXPECT_FALSE(editor.runner().running());
}

TEST_F(ProgramsTest, DefinitionsAndTheDoCommandRunPrograms) {
    editor.runCommand("DEFINE KEY F5 = x y");        // a long definition: "a"
    editor.runCommand("DEFINE PROGRAM q = z");       // program "Q"
    keys.press({"F5", "F5"});
    editor.run();
    editor.runCommand("DO Q");
    editor.run();
    EXPECT_EQ(window.row(1), "xyxyz");
    editor.runCommand("DO W");
    EXPECT_EQ(window.row(25), "No program to execute");
}

TEST_F(ProgramsTest, QuittingIsRefusedInsideATaughtProgram) {
    program('A', Stream().function(0x23).type("z"));
    run('A');
    EXPECT_FALSE(editor.commands().exitRequested());
    EXPECT_EQ(window.row(25), "Quits are not allowed in programs");
    EXPECT_EQ(window.row(1), "");  // the message ended the program
}

}  // namespace
}  // namespace nib
