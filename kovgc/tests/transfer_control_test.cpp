// Transfer control: progress titles, the names downloads are stored under,
// the "/" rule of messages, the beep, the status text in the title, and
// what the host is refused, told once a session.
#include <gtest/gtest.h>

#include "kovgc/tests/link_test_names.h"
#include "kovgc/tests/transfer_fakes.h"
#include "kovgc/transfer/transfer_control.h"

namespace kov::test {
namespace {

using transfer::Direction;

struct TitleCase {
    const char* name;
    Direction direction;
    std::uint64_t done;
    std::uint64_t size;
    double elapsed;
    const char* title;
};

// Time shown is one second more than elapsed × (size − done) / done: 10 × 1.5M / 1M = 15 gives
// 0:00:16, and 100 × 99M / 1M = 9900 gives 2:45:01. Zero elapsed shows 0:00:00. Percent stops at
// 99, even when done reaches or passes size, or size is 0.
const TitleCase kTitleCases[] = {
    {"forty percent of 2.5M", Direction::Download, 1000000, 2500000, 10, "Downloading n:40%, 2.5M,  0:00:16"},
    {"under a thousand bytes", Direction::Upload, 333, 999, 1, "Uploading n:33%, 999,  0:00:03"},
    {"a thousand bytes", Direction::Upload, 500, 1000, 1, "Uploading n:50%,   1k,  0:00:02"},
    {"done shows 99 at most", Direction::Download, 999, 999, 1, "Downloading n:99%, 999,  0:00:01"},
    {"hours", Direction::Download, 1000000, 100000000, 100, "Downloading n: 1%, 100.0M,  2:45:01"},
    {"empty file", Direction::Download, 0, 0, 0, "Downloading n:99%,   0,  0:00:00"},
    {"no time elapsed yet", Direction::Download, 500, 1000, 0, "Downloading n:50%,   1k,  0:00:00"},
    {"done past the size", Direction::Download, 2000, 1000, 1, "Downloading n:99%,   1k,  0:00:01"},
};

class Title : public ::testing::TestWithParam<TitleCase> {};

TEST_P(Title, Text) {
    const TitleCase& row = GetParam();
    EXPECT_EQ(transfer::progressTitle(row.direction, "n", row.done, row.size, row.elapsed), row.title);
}

INSTANTIATE_TEST_SUITE_P(Progress, Title, ::testing::ValuesIn(kTitleCases), RowName());

// Keeps every title and note in order, and counts beeps and typing-activity clears.
class RecordingWindow final : public transfer::ProgressWindow {
public:
    void setTitle(std::string_view title) override { titles.emplace_back(title); }
    void clearTypingActivity() override { ++typingCleared; }
    void beep() override { ++beeps; }
    void passingNote(std::string_view text) override { notes.emplace_back(text); }
    std::vector<std::string> titles;
    std::vector<std::string> notes;
    int typingCleared = 0;
    int beeps = 0;
};

// Files that keep what is written and tell what was completed or dropped.
class NoteFiles final : public transfer::TransferFiles {
public:
    void setHostReach(transfer::HostReach) override {}
    Status findFirst(std::string_view, std::string&) override { return findResult; }
    Status findNext(std::string&) override { return transfer::kFileNotFound; }
    Status openForReading(const std::string&, std::uint64_t&, transfer::NamedBy) override {
        return transfer::kFileNotFound;
    }
    Status read(std::span<std::uint8_t>, std::size_t&) override { return transfer::kEndOfFile; }
    Status create(std::string_view folder, std::string_view name) override {
        created.push_back(std::string(folder) + "|" + std::string(name));
        if (createResult != kSuccess) return createResult;
        open = true;
        return kSuccess;
    }
    Status write(std::span<const std::uint8_t>) override { return kSuccess; }
    Status complete() override {
        open = false;
        ++completed;
        return kSuccess;
    }
    void close() override {
        if (open) ++dropped;
        open = false;
    }
    bool isOpen() const override { return open; }
    Status makeFolders(std::string_view) override { return kSuccess; }
    Status findResult = transfer::kFileNotFound;
    Status createResult = kSuccess;
    std::vector<std::string> created;
    bool open = false;
    int completed = 0;
    int dropped = 0;
};

// The control drives the fake files, window and clock; tests change them through the rig.
struct ControlRig {
    FakeTransferClock clock;
    RecordingWindow window;
    NoteFiles files;
    transfer::TransferControl control{files, window, clock};
};

TEST(ProgressDisplay, TitleChangesOnlyWithTheWholePercentage) {
    ControlRig rig;
    rig.control.setDownloadDirectory("/dl");
    // Creating shows the start title with the name lowercased and clears typing activity once.
    ASSERT_EQ(rig.control.create("NAME.TXT", 2500000), kSuccess);
    EXPECT_EQ(rig.window.titles, std::vector<std::string>{"Downloading name.txt"});
    EXPECT_EQ(rig.window.typingCleared, 1);
    Bytes chunk(1000);
    rig.clock.now += 4;
    // A thousand writes of 1000 bytes reach 1,000,000 of 2,500,000, which is 40 %. At 4 s this
    // leaves 6 s, shown as 0:00:07.
    for (int i = 0; i < 1000; ++i) rig.control.write(chunk);  // 40 %
    EXPECT_EQ(rig.window.titles.back(), "Downloading name.txt:40%, 2.5M,  0:00:07");
    // That makes 42 titles: the start title plus one for each percent from 0 to 40. clearProgress
    // restores the plain title.
    EXPECT_EQ(rig.window.titles.size(), 42u) << "the start, then once for each whole percent from 0 to 40";
    rig.control.clearProgress();
    EXPECT_EQ(rig.window.titles.back(), "Kov-Term");
}

TEST(DownloadNames, LastComponentOrRefused) {
    // Either separator splits components, and ".." components are dropped. A name ending in a
    // separator, ".", or "..", an empty name, or one with a control character or DEL is refused.
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"reports\\jan.lis", "jan.lis"},
        {"report.txt", "report.txt"},
        {"../x", "x"},
        {"a/../../x", "x"},
        {"C:\\A\\B\\", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"dir\\..", std::nullopt},
        {std::string_view("a\nb"), std::nullopt},
        {std::string_view("a\x7f", 2), std::nullopt},
    };
    for (const auto& [host, stored] : cases) EXPECT_EQ(transfer::downloadName(host), stored) << host;
}

TEST(DownloadNames, CreateLandsInTheDownloadDirectoryOrIsRefused) {
    ControlRig rig;
    rig.control.setDownloadDirectory("/dl");
    EXPECT_EQ(rig.control.create("reports\\jan.lis", 1), kSuccess);
    // ".." is refused with kCreateFailed before reaching the files, so only jan.lis is recorded.
    EXPECT_EQ(rig.control.create("..", 1), transfer::kCreateFailed);
    EXPECT_EQ(rig.files.created, std::vector<std::string>{"/dl|jan.lis"});
}

TEST(Messages, TextAfterTheFirstSlash) {
    // Text after the first slash is shown. If nothing follows that slash, or there is no slash,
    // the whole text is kept.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"3001000C/Directory not found", "Directory not found"},
        {"3001000C/", "3001000C/"},
        {"no slash", "no slash"},
        {"a/b/c", "b/c"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(transfer::messageAfterSlash(text), shown);
}

TEST(Status, BeepsOnlyForMenuStartedTransfers) {
    ControlRig rig;
    // beginTransfer(false) marks the transfer as not started from the menu, so no beep. The
    // message keeps only its part after the slash.
    rig.control.beginTransfer(false);
    rig.control.showMessage("x/Host says hello");
    EXPECT_EQ(rig.window.beeps, 0);
    EXPECT_EQ(rig.control.statusMessage(), "Host says hello");
    // A menu-started transfer beeps once when finished.
    rig.control.beginTransfer(true);
    rig.control.finished();
    EXPECT_EQ(rig.window.beeps, 1);
    EXPECT_EQ(rig.control.lastStatus(), transfer::TransferKind::Finished);
}

TEST(Status, TextStaysInTheTitle) {
    ControlRig rig;
    // The text after the slash goes into the title after "Kov-Term - ".
    rig.control.statusTextChanged("30010005/File not found");
    EXPECT_EQ(rig.window.titles.back(), "Kov-Term - File not found");
}

// What lies outside the host's reach is answered as missing; the user hears
// of each name once a session, and again in the next.
TEST(Refusals, AnsweredAsTheProtocolsStatusesAndToldOnceASession) {
    ControlRig rig;
    rig.control.setDownloadDirectory("/dl");
    // Access denied from the files is answered to the host as file not found. The repeated request
    // adds no second note.
    rig.files.findResult = transfer::kAccessDenied;
    std::string path;
    EXPECT_EQ(rig.control.findFirst("C:\\SECRET", path), transfer::kFileNotFound);
    EXPECT_EQ(rig.control.findFirst("C:\\SECRET", path), transfer::kFileNotFound);
    rig.files.createResult = transfer::kAccessDenied;
    // A denied create passes kAccessDenied through, while a refused name gets kCreateFailed. Both
    // add a note naming the host's text.
    EXPECT_EQ(rig.control.create("REPORT.TXT", 1), transfer::kAccessDenied);
    EXPECT_EQ(rig.control.create("dir\\..", 1), transfer::kCreateFailed);
    ASSERT_EQ(rig.window.notes.size(), 3u);
    EXPECT_NE(rig.window.notes[0].find("C:\\SECRET"), std::string::npos) << rig.window.notes[0];
    EXPECT_NE(rig.window.notes[1].find("REPORT.TXT"), std::string::npos) << rig.window.notes[1];
    EXPECT_NE(rig.window.notes[2].find("dir\\.."), std::string::npos) << rig.window.notes[2];
    // clearStatus forgets the names already told, so the same refusal is noted again.
    rig.control.clearStatus();  // the next session
    EXPECT_EQ(rig.control.findFirst("C:\\SECRET", path), transfer::kFileNotFound);
    EXPECT_EQ(rig.window.notes.size(), 4u);
}

}  // namespace
}  // namespace kov::test
