// Replays in a whole editor: RECOVER rebuilds the edits of a journal,
// quietly and with the keys that answered "Press a key..."; EXECUTE runs
// after it; the new journal starts with what was replayed; an exit keeps
// or deletes the journal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "nib/commands/session.h"
#include "nib/engine/editing_location.h"
#include "nib/engine/files/record_file.h"
#include "nib/engine/navigation.h"
#include "nib/tests/harness/editor_harness.h"
#include "nib/tests/harness/recording_window.h"

namespace nib {
namespace {

using Events = std::vector<JournalEvent>;

Events typed(std::string_view text) {
    Events events;
    for (char c : text) events.push_back({typedKey(static_cast<std::uint8_t>(c)), {}});
    return events;
}
Events operator+(Events a, const Events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const Events kKeypadStart = {{namedKey(0x1B7), {}}};
const JournalEvent kUp = {namedKey(0x180), {}};

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        fileSettings() = {};
        const char* base = std::getenv("KOV_TEST_TMP");
        std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/nibreplay-XXXXXX";
        std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
        writeFile("text.txt", "one\ntwo\n");
        options.noInitFiles = true;
        options.fileName = folder + "text.txt";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void writeFile(std::string_view name, std::string_view bytes) const {
        std::ofstream(folder + std::string(name), std::ios::binary) << bytes;
    }
    std::string readFile(std::string_view name) const {
        std::ifstream in(folder + std::string(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeJournal(std::string_view name, const Events& events) const {
        writeFile(name, journalLine(encodeJournal(events)));
    }
    // Starts the session and runs the editor until the replays and the
    // scripted keys have run out.
    void run() {
        SessionJournal session{journal, replay};
        startSession(editor, options, folder, &session);
        editor.run();
    }
    std::string line(LineNumber n) {
        const Record* r = recordAtLine(*editor.primaryBuffer(), n);
        return r != nullptr ? std::string(r->view()) : std::string();
    }

    std::string folder;
    StartupOptions options;
    testing::RecordingWindow window;
    testing::ScriptedKeys keyboard;
    ReplayKeys replay{keyboard};
    Editor editor{window, replay, {.columns = 80, .colour = false}};
    Journal journal{[this](kov::Status s) { editor.messages().showMessage(s); }};
};

TEST_F(ReplayTest, RecoveryRebuildsTheEditsQuietlyAndTheNewJournalCarriesThem) {
    const Events session = kKeypadStart + typed("XY") + Events{kUp};  // UP at the top: a message
    writeJournal("text.JOU", session);
    options.recover = true;
    run();
    EXPECT_EQ(line(1), "XYone");
    EXPECT_EQ(window.row(25), "");  // "Advance past top of buffer" was not shown
    EXPECT_FALSE(editSettings().journalRecovery);
    EXPECT_EQ(editSettings().executionDepth, 0);
    journal.close(true);
    // The new journal names its file, then carries the recovered keys.
    JournalEvent mark;
    mark.file = folder + "text.txt";
    EXPECT_EQ(decodeJournal(readFile("text.JOU")).events, kKeypadStart + Events{mark} + session);
}

// A journal names the file it belongs to; the journal of another file
// that happens to share its name is not replayed.
TEST_F(ReplayTest, AJournalOfAnotherFileIsRefused) {
    std::string marked;
    appendJournalFileMark(marked, folder + "text.doc");
    writeFile("text.JOU", journalLine(encodeJournal(kKeypadStart) + marked + "XY"));
    options.recover = true;
    options.noJournal = true;
    run();
    EXPECT_EQ(line(1), "one");
    EXPECT_EQ(window.row(25), "Unable to open journal file");
}

TEST_F(ReplayTest, AJournalOfItsOwnFileIsReplayed) {
    std::string marked;
    appendJournalFileMark(marked, folder + "text.txt");
    writeFile("text.JOU", journalLine(encodeJournal(kKeypadStart) + marked + "XY"));
    options.recover = true;
    options.noJournal = true;
    run();
    EXPECT_EQ(line(1), "XYone");
}

// Two messages without a keystroke between them: the second pauses with
// "Press a key..." and takes one key. A recovery shows neither message nor
// the pause, yet the pause takes its key all the same.
TEST(ReplayPause, TheKeyThatAnsweredAPauseIsTakenByThePauseAgain) {
    for (const bool recovering : {false, true}) {
        testing::EditorHarness h;
        h.type("kz");
        editSettings().journalRecovery = recovering;
        editSettings().executionDepth = recovering ? 1 : 0;
        h.messages.showMessage(msg::kAdvancePastTop);
        h.messages.showMessage(msg::kAdvancePastBottom);
        EXPECT_EQ(h.keys.keysRead, 1) << recovering;
        EXPECT_EQ(h.keys.keys.front(), typedKey('z'));
        EXPECT_EQ(h.row(25), recovering ? "" : "Advance past bottom of buffer");
        EXPECT_EQ(h.window.beeps, recovering ? 0 : 1);
        editSettings() = {};
    }
}

TEST_F(ReplayTest, AnEmptyOrMissingJournalLeavesTheFileAsOpened) {
    const struct {
        const char* journalBytes;  // nullptr: no journal file
        const char* message;
    } cases[] = {
        {"", "Program or journal file was empty"},
        {"\r\n\r\n", "Program or journal file was empty"},
        {nullptr, "File does not exist"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder + "text.JOU");
        if (c.journalBytes != nullptr) writeFile("text.JOU", c.journalBytes);
        options.recover = true;
        options.noJournal = true;
        startSession(editor, options, folder, nullptr);
        editor.screen().flush();
        EXPECT_EQ(window.row(25), c.message);
        EXPECT_EQ(line(1), "one");
    }
}

// The EXECUTE program runs first, then the journal: the order of a session
// that was started with the same EXECUTE file.
TEST_F(ReplayTest, TheExecuteFileRunsBeforeTheRecoveryAndNoVerifyHoldsTheScreenUntilBothEnd) {
    writeJournal("text.JOU", kKeypadStart + typed("a"));
    writeJournal("keys.nib", typed("b"));
    options.recover = true;
    options.executeFile = folder + "keys.nib";
    options.noVerify = true;
    SessionJournal session{journal, replay};
    startSession(editor, options, folder, &session);
    EXPECT_TRUE(editor.screen().outputSuppressed());
    EXPECT_FALSE(editor.commands().switches().on(kVerify));
    editor.run();
    EXPECT_EQ(line(1), "baone");
    EXPECT_FALSE(editor.screen().outputSuppressed());
    EXPECT_TRUE(editor.commands().switches().on(kVerify));
    EXPECT_EQ(window.row(2), "baone");  // below the title border
}

TEST_F(ReplayTest, AMenuChoiceReplaysWithItsCount) {
    // Delete characters (0x20) chosen with a count of 2.
    writeJournal("text.JOU", kKeypadStart + Events{{functionKey(0x20), MenuCommand{0x20, 2, ""}}});
    options.recover = true;
    replay.onMenuArguments([this](const MenuCommand& m) {
        if (m.count) editor.translator().setPendingCount({*m.count, true});
    });
    run();
    EXPECT_EQ(line(1), "e");
}

TEST_F(ReplayTest, AJournalCutAtAnyLengthReplaysWithoutHarm) {
    const Events session = kKeypadStart + typed("ab\rcd") + Events{kUp, kUp, {namedKey(0x18E), {}}} +
                           Events{{functionKey(0x20), MenuCommand{0x20, 3, ""}}} + typed("\x7Fq") +
                           Events{{functionKey(0xFE), MenuCommand{0xFE, std::nullopt, "hello"}}} + typed("z");
    const std::string stream = encodeJournal(session);
    std::string file;
    for (std::size_t at = 0; at < stream.size(); at += 5) file += journalLine(stream.substr(at, 5));
    options.recover = true;
    options.noJournal = true;
    for (std::size_t length = 0; length <= file.size(); ++length) {
        resetTextModel();
        testing::RecordingWindow w;
        testing::ScriptedKeys none;
        ReplayKeys keys{none};
        Editor e{w, keys, {.columns = 80, .colour = false}};
        writeFile("text.JOU", file.substr(0, length));
        SessionJournal s{journal, keys};
        startSession(e, options, folder, &s);
        e.run();
        EXPECT_FALSE(editSettings().journalRecovery) << length;
        EXPECT_EQ(editSettings().executionDepth, 0) << length;
    }
}

// A fatal error with a journal keeps the journal and writes no buffer, so a
// recovery from the file as it was rebuilds the edits once; without a
// journal the buffer is written, the only way to keep the work.
TEST_F(ReplayTest, AFatalErrorWritesNoBufferWhenTheJournalHoldsTheEdits) {
    for (const bool journalled : {true, false}) {
        resetTextModel();
        writeFile("text.txt", "one\ntwo\n");
        std::filesystem::remove(folder + "text.JOU");
        testing::RecordingWindow w;
        testing::ScriptedKeys keys;
        std::vector<int> ended;
        ReplayKeys source{keys};
        Editor e{w, source, {.columns = 80, .colour = false, .endProcess = [&](int s) { ended.push_back(s); }}};
        Journal j{[&e](kov::Status s) { e.messages().showMessage(s); }};
        e.commands().journal = &j;
        options.noJournal = !journalled;
        SessionJournal s{j, source};
        startSession(e, options, folder, &s);
        for (const JournalEvent& typedKey : typed("new ")) {
            keys.push(typedKey.key);
            j.journalKey(typedKey.key);  // as the keyboard would
        }
        e.run();
        e.messages().fatalError(msg::kAdvancePastTop);
        EXPECT_EQ(ended, std::vector<int>{1});
        if (journalled) {
            EXPECT_EQ(readFile("text.txt"), "one\ntwo\n");
            JournalEvent mark;
            mark.file = folder + "text.txt";
            EXPECT_EQ(decodeJournal(readFile("text.JOU")).events, kKeypadStart + Events{mark} + typed("new "));
        } else {
            EXPECT_EQ(readFile("text.txt"), "new one\ntwo\n");
        }
    }
}

// A write of the file during the session starts the journal again where
// editing was: the recovery opens the written file and applies only what
// came after the write.
TEST_F(ReplayTest, ARecoveryAfterAWriteStartsFromWhatWasWritten) {
    {
        KeystrokeRing ring;
        KeyboardInput input(ring);
        std::thread feeder([&ring, this] {
            const std::uint8_t down[] = {0xE0, 0x50}, x[] = {0x2D}, y[] = {0x15};
            ring.pushRelease(down);
            ring.pushRelease(x);
            while (!ring.postMenuCommand({0x4C, std::nullopt, ""})) std::this_thread::yield();
            // Keys go before menu commands: "y" waits until the write is done.
            for (int i = 0; i < 10000 && readFile("text.txt") == "one\ntwo\n"; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ring.pushRelease(y);
            ring.close();
        });
        testing::RecordingWindow w;
        runEditingSession(w, input, options, folder, {.columns = 80, .colour = false});
        feeder.join();
    }
    ASSERT_EQ(readFile("text.txt"), "one\nxtwo\n");  // the write, before "y"
    ASSERT_TRUE(std::filesystem::exists(folder + "text.JOU"));  // no exit: kept
    resetTextModel();
    testing::RecordingWindow w;
    testing::ScriptedKeys none;
    ReplayKeys keys{none};
    Editor e{w, keys, {.columns = 80, .colour = false}};
    options.recover = true;
    SessionJournal s{journal, keys};
    startSession(e, options, folder, &s);
    e.run();
    EXPECT_EQ(std::string(recordAtLine(*e.primaryBuffer(), 2)->view()), "xytwo");
}

// The whole session over the keyboard ring: a hundred letters, then the
// menu's exit that keeps the journal, or a plain exit.
TEST_F(ReplayTest, AnExitKeepsTheJournalOnlyWhenAsked) {
    for (const bool keep : {true, false}) {
        resetTextModel();
        KeystrokeRing ring;
        KeyboardInput input(ring);
        std::thread feeder([&ring, keep] {
            for (int i = 0; i < 100; ++i) {
                const std::uint8_t a[] = {0x1E};
                while (!ring.pushRelease(a)) std::this_thread::yield();
            }
            ring.postMenuCommand({0x24, std::nullopt, keep ? "/SAVE" : ""});
        });
        testing::RecordingWindow w;
        runEditingSession(w, input, options, folder, {.columns = 80, .colour = false});
        feeder.join();
        if (keep) {
            // The state key, the file mark, the letters and the exit's menu
            // choice (27 bytes), in lines of 40 bytes.
            std::string mark;
            appendJournalFileMark(mark, folder + "text.txt");
            const std::size_t data = 3 + mark.size() + 100 + 27;
            const std::string file = readFile("text.JOU");
            EXPECT_EQ(file.size(), data + 2 * ((data + 39) / 40));
            const Events read = decodeJournal(file).events;
            ASSERT_EQ(read.size(), 103u);
            EXPECT_EQ(read.back().menu, (MenuCommand{0x24, std::nullopt, "/SAVE"}));
        } else {
            EXPECT_FALSE(std::filesystem::exists(folder + "text.JOU"));
        }
        EXPECT_EQ(readFile("text.txt"), std::string(100, 'a') + "one\ntwo\n");
        writeFile("text.txt", "one\ntwo\n");
    }
}

}  // namespace
}  // namespace nib
