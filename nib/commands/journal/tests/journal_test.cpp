// The journal's bytes: encodings, lines of the output rate, the line feed
// stand-in, the lock, and reading back a journal cut off anywhere.
#include "nib/commands/journal/journal.h"
#include "nib/commands/journal/replay_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "nib/commands/keyboard_input.h"

namespace nib {
namespace {

// Builds a byte string from integer values, so tests can spell bytes above 0x7F without escapes;
// each value is cut to a char.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// Encodes one keystroke, with its optional menu choice, into an empty string, so the result is
// that key's encoding alone.
std::string encoded(KeyEvent key, const MenuCommand* menu = nullptr) {
    std::string s;
    appendJournalKey(s, key, menu);
    return s;
}

// Each case is checked both ways: the encoding must match byte for byte, and wrapping it in a
// journal line must decode back to exactly that one key.
TEST(JournalStream, EachKindHasItsEncoding) {
    const MenuCommand save{0x24, std::nullopt, "/SAVE"};
    const MenuCommand split{0x4F, 3, ""};
    const MenuCommand bare{0x1234, std::nullopt, ""};
    const struct {
        KeyEvent key;
        const MenuCommand* menu;
        std::string expected;
    } cases[] = {
        {typedKey('a'), nullptr, "a"},
        {typedKey(0x0A), nullptr, "\n"},                              // BB only on the disk
        {namedKey(0x180), nullptr, bytes({0xFE, 0x01, 0x80})},
        {{3, 'x'}, nullptr, bytes({0xFE, 0x03, 'x'})},
        {functionKey(0x1234), nullptr, bytes({0xFE, 0x05, 0xFC, 0x34, 0x12})},
        {functionKey(0x1234), &bare, bytes({0xFE, 0x05, 0xFC, 0x34, 0x12})},  // nothing to carry
        {typedKey(0xFC), nullptr, bytes({0xFE, 0x00, 0xFC})},  // not read as a value marker
        // Menu choices that carry a count or a text, or a code with a byte
        // the disk form would change, take the menu-choice kind.
        {functionKey(0x24), &save, bytes({0xFE, 0x06}) + "002400000000005" + "2F53415645"},
        {functionKey(0x4F), &split, bytes({0xFE, 0x06}) + "004F1000000030" + "0"},
        {functionKey(0xBB), nullptr, bytes({0xFE, 0x06}) + "00BB00000000000"},
    };
    // The key's kind and code are streamed on failure, because the case table has no names to tell
    // the cases apart.
    for (const auto& c : cases) {
        EXPECT_EQ(encoded(c.key, c.menu), c.expected) << int(c.key.kind) << " " << c.key.code;
        // journalLine adds the line ending that decodeJournal expects; a zero bytesLeftOver then
        // shows the whole line was consumed.
        const JournalDecoding back = decodeJournal(journalLine(c.expected));
        ASSERT_EQ(back.events.size(), 1u) << c.key.code;
        EXPECT_EQ(back.events[0].key, c.key);
        // The menu is compared only when it carries a count or a text; a bare menu like 0x1234 is
        // written as a plain function key, so nothing of it comes back.
        if (c.menu != nullptr && (c.menu->count || !c.menu->text.empty())) {
            EXPECT_EQ(back.events[0].menu, *c.menu);
        }
        EXPECT_EQ(back.bytesLeftOver, 0u);
    }
}

// The journal names its file after the state key, so that a recovery can
// refuse the journal of another file that shares its name.
TEST(JournalStream, TheFileMarkCarriesTheNameWhateverItsBytes) {
    // The names include an empty one and one holding a line feed and the 0xBB, 0xFE and 0xFF
    // marker bytes; its length is given explicitly so every byte is kept.
    const std::string names[] = {"/home/u/.bashrc", "C:\\TEXT\\A.TXT", std::string("\n\xBB\xFE\xFF x", 6), ""};
    for (const std::string& name : names) {
        std::string stream;
        appendJournalFileMark(stream, name);
        appendJournalKey(stream, typedKey('a'));
        const JournalDecoding back = decodeJournal(journalLine(stream));
        ASSERT_EQ(back.events.size(), 2u) << name;
        EXPECT_EQ(back.events[0].file, name);
        EXPECT_EQ(back.events[1].key, typedKey('a'));
        // Re-encoding the decoded events must give the original stream, so the mark's encoding is
        // unique and not merely readable.
        EXPECT_EQ(encodeJournal(back.events), stream);
        // Cut anywhere inside the mark, nothing of it is read.
        for (std::size_t cut = 1; cut < stream.size() - 1; ++cut) {
            // The prefixes end before the final 'a' and carry no line end, so even a mark missing
            // only its last byte yields no event.
            EXPECT_TRUE(decodeJournal(stream.substr(0, cut)).events.empty()) << cut;
        }
    }
}

TEST(JournalStream, RandomFileNamesComeBackAsTheyWere) {
    // A fixed seed makes every round repeatable; names run from 0 to 299 bytes of any value, NUL
    // included, and the mark follows a key to test a mark in mid-stream.
    std::mt19937 random(20261213);
    for (int round = 0; round < 200; ++round) {
        std::string name(random() % 300, '\0');
        for (char& c : name) c = static_cast<char>(random() % 256);
        std::string stream;
        appendJournalKey(stream, typedKey('x'));
        appendJournalFileMark(stream, name);
        const JournalDecoding back = decodeJournal(journalLine(stream));
        ASSERT_EQ(back.events.size(), 2u) << round;
        EXPECT_EQ(back.events[1].file, name) << round;
        EXPECT_EQ(back.bytesLeftOver, 0u);
    }
}

// Only the last extension is replaced by .JOU; a leading dot starts no extension, so ".bashrc"
// keeps its whole name, while ".config.old" loses ".old". An empty name falls back to NIB.JOU.
TEST(JournalName, TheWholeNameOfADotfileNamesItsJournal) {
    const struct {
        const char* file;
        const char* journal;
    } cases[] = {
        {"REPORT.DOC", "REPORT.JOU"},
        {"", "NIB.JOU"},
        {".bashrc", ".bashrc.JOU"},
        {"C:\\home\\u\\.profile", "C:\\home\\u\\.profile.JOU"},
        {"/home/u/.profile", "/home/u/.profile.JOU"},
        {".config.old", ".config.JOU"},
        {"notes", "notes.JOU"},
    };
    for (const auto& c : cases) EXPECT_EQ(journalNameFor(c.file), c.journal) << c.file;
}

TEST(JournalStream, OlderJournalsReadAsTheyWereWritten) {
    // BB is a line feed, FD and FF carry nothing, lines join, and a value
    // after FC takes BB back as 0A.
    const std::string file = bytes({0xFE, 0x01, 0xB7, 'a', 0xBB, 0xFD, '\r', '\n', 0xFF, 'b', 0xFE, 0x05, 0xFC,
                                    0xBB, 0x01, '\r', '\n'});
    // The last key shows the rule for values: after FC the bytes BB then 01 become 0x0A then 0x01,
    // read low byte first as 0x010A.
    const JournalDecoding read = decodeJournal(file);
    std::vector<KeyEvent> keys;
    for (const JournalEvent& e : read.events) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<KeyEvent>{namedKey(0x1B7), typedKey('a'), typedKey(0x0A), typedKey('b'),
                                           functionKey(0x10A)}));
}

// A journal with every kind of keystroke, as the journal writes it.
std::string sampleJournalFile(std::vector<JournalEvent>& events) {
    // The list starts with namedKey(0x1B7), as a journal opened with true begins, and holds bytes
    // such as 0x0D, 0x0A and 0xFE that the encoding must treat specially.
    events = {{namedKey(0x1B7), {}}, {typedKey('h'), {}}, {typedKey(0x0D), {}}, {typedKey(0x0A), {}},
              {namedKey(0x181), {}}, {functionKey(0x1234), {}},
              {functionKey(0x24), MenuCommand{0x24, std::nullopt, "/SAVE"}},
              {functionKey(0x4F), MenuCommand{0x4F, 2, ""}}, {typedKey(0xFE), {}}, {typedKey('z'), {}}};
    const std::string stream = encodeJournal(events);
    std::string file;
    // Cutting the stream every 7 bytes puts line ends in the middle of multi-byte encodings, so
    // decoding must join lines before it reads a key.
    for (std::size_t at = 0; at < stream.size(); at += 7) file += journalLine(stream.substr(at, 7));
    return file;
}

TEST(JournalStream, AJournalCutAnywhereReadsAsTheKeystrokesBeforeTheCut) {
    std::vector<JournalEvent> events;
    const std::string file = sampleJournalFile(events);
    // The whole file must first decode to every event; each prefix from zero bytes to the full
    // size must then give a leading run of those events that never shrinks as the prefix grows.
    ASSERT_EQ(decodeJournal(file).events, events);
    std::size_t previous = 0;
    for (std::size_t length = 0; length <= file.size(); ++length) {
        const JournalDecoding read = decodeJournal(std::string_view(file).substr(0, length));
        ASSERT_LE(read.events.size(), events.size()) << length;
        EXPECT_GE(read.events.size(), previous) << length;
        for (std::size_t i = 0; i < read.events.size(); ++i) EXPECT_EQ(read.events[i], events[i]) << length;
        previous = read.events.size();
    }
}

class JournalFileTest : public ::testing::Test {
protected:
    // Each test gets its own folder made by mkdtemp under KOV_TEST_TMP, or /tmp when it is unset
    // or empty; the parent is created first so that mkdtemp does not fail on a fresh build tree.
    void SetUp() override {
        const char* base = std::getenv("KOV_TEST_TMP");
        std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/nibjournal-XXXXXX";
        std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = folder + "/TEXT.JOU";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Reads the journal as raw bytes; a file that does not exist reads as an empty string.
    std::string contents() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string folder;
    std::string path;
    // Collects every status the journal reports through its callback; an empty list means nothing
    // was reported.
    std::vector<kov::Status> reported;
    // Declared after reported, so the vector is built before the journal and destroyed after it,
    // and the callback can still push to it while the journal is torn down.
    Journal journal{[this](kov::Status s) { reported.push_back(s); }};
};

TEST_F(JournalFileTest, AHundredLettersMakeThreeLinesOfOneHundredAndThreeBytes) {
    ASSERT_EQ(journal.open(path, true), kov::kSuccess);
    for (int i = 0; i < 100; ++i) journal.journalKey(typedKey('a'));
    // Two lines are on the disk before the exit; the rest comes with it.
    EXPECT_EQ(contents(), bytes({0xFE, 0x01, 0xB7}) + std::string(37, 'a') + "\r\n" + std::string(40, 'a') + "\r\n");
    // close(true) writes out the buffered rest and keeps the file; close(false) deletes it.
    journal.close(true);
    EXPECT_EQ(contents(), bytes({0xFE, 0x01, 0xB7}) + std::string(37, 'a') + "\r\n" + std::string(40, 'a') +
                              "\r\n" + std::string(23, 'a') + "\r\n");
    EXPECT_TRUE(reported.empty());
}

TEST_F(JournalFileTest, TheCommandKeyStateStartsTheJournalAndLineFeedsBecomeBB) {
    ASSERT_EQ(journal.open(path, false), kov::kSuccess);
    journal.journalKey(typedKey(0x0A));
    journal.close(true);
    // Opening with false writes 0xB9 as the state key instead of 0xB7, and the typed line feed is
    // stored on disk as 0xBB.
    EXPECT_EQ(contents(), bytes({0xFE, 0x01, 0xB9, 0xBB}) + "\r\n");
}

TEST_F(JournalFileTest, TheOutputRateSetsTheLineLengthAndTheFileOutlivesItsReopenings) {
    // Setting the rate fails before the journal is open; once it is open, 0 and 41 are refused and
    // 10 is accepted.
    EXPECT_EQ(journal.setRate(10), msg::kJournallingNotEnabled);
    ASSERT_EQ(journal.open(path, true), kov::kSuccess);
    EXPECT_EQ(journal.setRate(0), msg::kInvalidJournalRate);
    EXPECT_EQ(journal.setRate(41), msg::kInvalidJournalRate);
    ASSERT_EQ(journal.setRate(10), kov::kSuccess);
    for (int i = 0; i < 97; ++i) journal.journalKey(typedKey('b'));
    journal.close(true);
    // Ten flushes: the file was closed and opened again at the sixth.
    const std::string file = contents();
    // The 3-byte state key plus 97 letters make 100 bytes, ten lines of ten, each ending in a
    // two-byte CRLF, so 120 bytes in all.
    EXPECT_EQ(file.size(), 100u + 10 * 2);
    EXPECT_EQ(file.substr(0, 12), bytes({0xFE, 0x01, 0xB7}) + "bbbbbbb\r\n");
    // 98 events: the state key plus the 97 letters.
    EXPECT_EQ(decodeJournal(file).events.size(), 98u);
    EXPECT_TRUE(reported.empty());
}

TEST_F(JournalFileTest, AnOrdinaryExitDeletesTheJournal) {
    ASSERT_EQ(journal.open(path, true), kov::kSuccess);
    journal.journalKey(typedKey('a'));
    journal.close(false);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(JournalFileTest, ASecondEditorOnTheSameFileEditsWithoutAJournal) {
    ASSERT_EQ(journal.open(path, true), kov::kSuccess);
    for (int i = 0; i < 45; ++i) journal.journalKey(typedKey('a'));
    const std::string before = contents();
    std::vector<kov::Status> secondReports;
    Journal second([&](kov::Status s) { secondReports.push_back(s); });
    // The second journal fails on the file the first one holds, reports the failure exactly once,
    // and stays inactive, so its key and its close leave the file alone.
    EXPECT_EQ(second.open(path, true), msg::kUnableToOpenJournal);
    EXPECT_FALSE(second.active());
    EXPECT_EQ(secondReports, std::vector<kov::Status>{msg::kUnableToOpenJournal});
    second.journalKey(typedKey('x'));
    second.close(false);
    EXPECT_EQ(contents(), before);  // neither emptied nor deleted
    journal.close(false);
    // The first journal's close(false) deleted the file and released it, so a new open succeeds.
    EXPECT_EQ(second.open(path, true), kov::kSuccess);  // free again
}

TEST_F(JournalFileTest, ACarriedReplayIsOnTheDiskBeforeAnythingIsTyped) {
    const std::string carried = encodeJournal({{namedKey(0x1B7), {}}, {typedKey('q'), {}}});
    // A carried stream is written right after the new journal's own state key and reaches the disk
    // during open, as one line.
    ASSERT_EQ(journal.open(path, true, carried), kov::kSuccess);
    EXPECT_EQ(contents(), bytes({0xFE, 0x01, 0xB7, 0xFE, 0x01, 0xB7, 'q'}) + "\r\n");
}

// The journal holds every key typed: under the usual umask, and over an
// older journal that others could read, it is its owner's alone.
TEST_F(JournalFileTest, TheJournalIsReadableByItsOwnerAlone) {
    // Under umask 022 a new file would be 0644; the journal must be 0600 both when it is new and
    // when it replaces an older file left at 0644.
    const mode_t previous = ::umask(022);
    for (const bool leftBefore : {false, true}) {
        if (leftBefore) {
            std::ofstream(path) << "old";
            ::chmod(path.c_str(), 0644);
        }
        ASSERT_EQ(journal.open(path, true), kov::kSuccess);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "left before: " << leftBefore;
        journal.close(false);
    }
    ::umask(previous);
}

TEST(KeyboardJournal, WithCrlfOnALineFeedAfterAReturnIsJournalledButNotRead) {
    for (const bool crlf : {false, true}) {
        KeystrokeRing ring;
        KeyboardInput input(ring);
        std::vector<KeyEvent> journalled;
        input.onKeystroke([&](KeyEvent key, const MenuCommand*) { journalled.push_back(key); });
        input.onCrlfSwitch([crlf] { return crlf; });
        // Return, Control-J (a line feed), then "a".
        const std::uint8_t codes[] = {0x1C, 0x1D, 0x24, 0xA4, 0x9D, 0x1E};
        ring.pushRelease(codes);
        ring.close();
        std::vector<KeyEvent> read;
        while (std::optional<KeyEvent> key = input.readKey()) read.push_back(*key);
        // All three keys reach the keystroke hook in both modes; only the keys handed to the
        // reader lose the line feed after Return when the CRLF switch is on.
        EXPECT_EQ(journalled, (std::vector<KeyEvent>{typedKey(0x0D), typedKey(0x0A), typedKey('a')}));
        if (crlf) {
            EXPECT_EQ(read, (std::vector<KeyEvent>{typedKey(0x0D), typedKey('a')}));
        } else {
            EXPECT_EQ(read, journalled);
        }
    }
}

TEST(KeyboardJournal, AMenuChoiceReachesTheJournalWithItsCountAndText) {
    KeystrokeRing ring;
    KeyboardInput input(ring);
    std::string stream;
    input.onKeystroke([&](KeyEvent key, const MenuCommand* menu) { appendJournalKey(stream, key, menu); });
    // A posted menu choice is read as a plain function key with its code, while the hook also gets
    // the MenuCommand, so the journal keeps its count and text.
    ring.postMenuCommand({0x24, std::nullopt, "/SAVE"});
    ring.close();
    EXPECT_EQ(input.readKey(), functionKey(0x24));
    const JournalDecoding back = decodeJournal(journalLine(stream));
    ASSERT_EQ(back.events.size(), 1u);
    EXPECT_EQ(back.events[0].menu, (MenuCommand{0x24, std::nullopt, "/SAVE"}));
}

}  // namespace
}  // namespace nib
