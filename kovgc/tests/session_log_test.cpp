// The session log: "Session.log" in the install directory, written in
// blocks of 512 bytes and at closing; the menu items follow it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kovgc/session/printer_outputs_posix.h"
#include "kovgc/session/session_log.h"
#include "common/tests/temp_folder.h"
#include "printer_test_support.h"

namespace kov {
namespace {

class SessionLogTest : public ::testing::Test {
protected:
    void logText(SessionLog& log, const std::string& text) {
        // Feeds the log one byte at a time, as the session does.
        for (char c : text) log.logByte(static_cast<std::uint8_t>(c));
    }
    void expectMenus(bool logOpen) {
        // The open item is enabled only while the log is closed, and the close item only while it
        // is open.
        EXPECT_EQ(window.enabled(ServiceMenuItem::OpenSessionLog), logOpen ? 0 : 1);
        EXPECT_EQ(window.enabled(ServiceMenuItem::CloseSessionLog), logOpen ? 1 : 0);
    }

    kov::testing::TempFolder folder;
    const std::string prefix = folder.path() + "/";
    PosixOutputPorts ports;
    test::RecordingWindow window;
    SessionLog log{ports, window};
};

TEST_F(SessionLogTest, BytesGoOutIn512ByteBlocksAndTheRestAtClose) {
    // Before open, the menus show the closed state.
    log.showMenuState();
    expectMenus(false);
    log.open(prefix);
    expectMenus(true);

    std::string bytes;
    // 612 bytes cycling through every byte value, so no byte is altered or dropped unseen.
    for (int i = 0; i < 612; ++i) bytes += static_cast<char>(i % 256);
    logText(log, bytes.substr(0, 511));
    // 511 bytes stay held; the 512th writes exactly one block, and the next 100 stay held until
    // close.
    EXPECT_EQ(test::readText(folder.at("Session.log")), "");
    logText(log, bytes.substr(511, 1));
    EXPECT_EQ(test::readText(folder.at("Session.log")), bytes.substr(0, 512));
    logText(log, bytes.substr(512));
    EXPECT_EQ(test::readText(folder.at("Session.log"))->size(), 512u);

    log.close();
    EXPECT_EQ(test::readText(folder.at("Session.log")), bytes);
    expectMenus(false);
    // Bytes after close are ignored.
    logText(log, "after close");
    EXPECT_EQ(test::readText(folder.at("Session.log")), bytes);
}

TEST_F(SessionLogTest, OpeningEmptiesTheLogOfAnEarlierSession) {
    log.open(prefix);
    logText(log, "earlier session");
    log.close();
    // Reopening empties the file left by the earlier session.
    log.open(prefix);
    EXPECT_EQ(test::readText(folder.at("Session.log")), "");
    logText(log, "new");
    log.close();
    EXPECT_EQ(test::readText(folder.at("Session.log")), "new");
}

TEST_F(SessionLogTest, ExitWritesWhatIsHeld) {
    {
        SessionLog atExit(ports, window);
        atExit.open(prefix);
        logText(atExit, "last bytes");
    }
    EXPECT_EQ(test::readText(folder.at("Session.log")), "last bytes");
}

TEST_F(SessionLogTest, LogThatCannotBeCreatedLeavesLoggingOff) {
    // The folder does not exist, so open fails. The 600 bytes logged afterwards are dropped and no
    // folder is created.
    log.open(prefix + "missing/");
    EXPECT_FALSE(log.isOpen());
    expectMenus(false);
    logText(log, std::string(600, 'x'));
    EXPECT_FALSE(std::filesystem::exists(folder.at("missing")));
}

// A disk that fills up: the log is closed instead of losing bytes unseen.
class FullDisk : public OutputPorts {
    class Sink : public OutputSink {
        Status write(std::span<const std::uint8_t>) override { return 0x30010008; }
        Status finish() override { return kSuccess; }
    };

public:
    OpenedOutput createNew(const std::string&) override { return {}; }
    OpenedOutput createOrEmpty(const std::string&) override { return {std::make_unique<Sink>(), false, kSuccess}; }
    OpenedOutput openPrinter() override { return {}; }
};

TEST_F(SessionLogTest, LogThatCannotBeWrittenIsClosed) {
    FullDisk disk;
    SessionLog full(disk, window);
    full.open(prefix);
    ASSERT_TRUE(full.isOpen());
    // One full block forces the first write, whose failure closes the log and resets the menus.
    logText(full, std::string(kSessionLogBlock, 'x'));
    EXPECT_FALSE(full.isOpen());
    expectMenus(false);
}

}  // namespace
}  // namespace kov
