// What a host may do to the user's files, against the scripted host: by
// default it reads only in the download folder and replaces nothing there;
// downloads land only in the download folder (the desktop's when the user
// chose none, never the current directory); each refusal is answered with
// the protocol's status and told to the user once a session. A site widens
// what its host may do only when the user says so.
#include <gtest/gtest.h>

#include "transfer_peer.h"

namespace kov::testing {
namespace {

using HostReachTest = TransferPeer;

// Notes appear in the window as this prefix followed by the name exactly as the host asked for it.
constexpr std::string_view kReadNote = "passing note The host was refused a file outside the folder it may read: ";
constexpr std::string_view kReplaceNote = "passing note The host was refused a download that would replace a file: ";

// True when any message heard so far equals text exactly, not just the latest one.
bool hostHeard(const HostTransfer& host, std::string_view text) {
    for (const std::string& message : host.messages())
        if (message == text) return true;
    return false;
}

TEST_F(HostReachTest, ByDefaultTheHostReadsOnlyInTheDownloadFolder) {
    // SiteAccess{} is the default reach: reading only in the download folder.
    connect({.level = 0}, SiteAccess{});
    const Bytes mine = fileContent(1500, 1);
    folder_.put("downloads/MINE.TXT", mine);
    folder_.put("secret/KEY", fileContent(100, 2));
    for (const char* line : {"SEND SECRET\\KEY", "SEND SECRET\\KEY", "SEND DOWNLOADS\\..\\SECRET\\KEY",
                             "SEND SECRET\\*"}) {
        // The count is taken before the command, so the wait ends only on a new answer to this
        // line.
        const std::size_t heard = hostTransfer_->messages().size();
        hostTransfer_->command(line);
        ASSERT_TRUE(session_->runUntil([&] { return hostTransfer_->messages().size() > heard; }, 20s)) << line;
        EXPECT_EQ(hostTransfer_->messages().back(), "File not found") << line << ": as if it were not there";
    }
    const std::size_t answered = hostTransfer_->answers().size();
    hostTransfer_->ask("SECRET\\KEY");
    ASSERT_TRUE(session_->runUntil([&] { return hostTransfer_->answers().size() > answered; }, 20s));
    const Bytes answer = hostTransfer_->answers().back();
    // Bytes 9 to 17 of the status answer carry the status. "30010005/" is the same status the
    // client reports with "File not found".
    EXPECT_EQ(std::string(answer.begin() + 9, answer.begin() + 18), "30010005/");

    hostTransfer_->command("SEND DOWNLOADS\\MINE.TXT");
    ASSERT_TRUE(upload("MINE.TXT"));
    EXPECT_TRUE(hostTransfer_->uploaded("MINE.TXT")->content == mine);
    EXPECT_FALSE(hostTransfer_->uploaded("KEY"));
    // Each name once a session, as the host asked for it.
    EXPECT_EQ(session_->window().count(std::string(kReadNote) + "SECRET\\KEY"), 1u);
    EXPECT_EQ(session_->window().count(std::string(kReadNote) + "DOWNLOADS\\..\\SECRET\\KEY"), 1u);
    EXPECT_EQ(session_->window().count(std::string(kReadNote) + "SECRET\\*"), 1u);
    // Four commands but three distinct names, so three notes in all.
    EXPECT_EQ(session_->window().count(std::string(kReadNote)), 3u);
}

struct ReachCase {
    const char* name;
    SiteAccess access;  // folders relative to the test folder
    const char* line;
    bool sent;
};

class HostReachOfSite : public TransferPeer, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(HostReachOfSite, SendIsServedOrRefused) {
    ReachCase row = GetParam();
    // A given folder is made absolute within the test folder. An empty one stays empty, so the
    // default reach or every-drive permission applies.
    if (!row.access.hostReadFolder.empty()) row.access.hostReadFolder = folder_ / row.access.hostReadFolder;
    connect({.level = 0}, row.access);
    const Bytes content = fileContent(1200, 4);
    folder_.put("downloads/D.TXT", content);
    folder_.put("shared/S.TXT", content);
    folder_.put("secret/KEY", content);
    hostTransfer_->command(row.line);
    // The name after the last backslash: "SEND SHARED\\..\\SECRET\\KEY" gives "KEY". Each line in
    // the table has a backslash.
    const std::string name = std::string(row.line).substr(std::string(row.line).find_last_of('\\') + 1);
    // The wait ends on either outcome. hostHeard scans the whole history, which is empty at the
    // start, because every case connects anew.
    ASSERT_TRUE(session_->runUntil(
        [&] { return hostTransfer_->waitForUpload(name, 0ms) || hostHeard(*hostTransfer_, "File not found"); },
        kTransferLimit));
    EXPECT_EQ(hostTransfer_->uploaded(name).has_value(), row.sent);
    if (row.sent) {
        EXPECT_TRUE(hostTransfer_->uploaded(name)->content == content);
    }
}

// {"", true} lets the host read anywhere. A site folder still refuses ".." out of itself and
// anything in the download folder.
const ReachCase kReachCases[] = {
    {"default_download_folder", {}, "SEND DOWNLOADS\\D.TXT", true},
    {"default_not_elsewhere", {}, "SEND SHARED\\S.TXT", false},
    {"site_folder", {"shared"}, "SEND SHARED\\S.TXT", true},
    {"site_folder_only", {"shared"}, "SEND DOWNLOADS\\D.TXT", false},
    {"site_folder_not_above", {"shared"}, "SEND SHARED\\..\\SECRET\\KEY", false},
    {"every_drive", {"", true}, "SEND SECRET\\KEY", true},
};

INSTANTIATE_TEST_SUITE_P(Sites, HostReachOfSite, ::testing::ValuesIn(kReachCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostReachTest, ADownloadReplacesAFileOnlyWhenTheSiteAllowsIt) {
    for (const bool mayReplace : {false, true}) {
        SCOPED_TRACE(mayReplace ? "allowed" : "by default");
        // Each pass has its own folder, current directory, host and session, so the allowed run
        // starts from nothing the default run left behind.
        TransferFolder folder;
        test::CurrentFolder current{folder.path()};
        ScriptedHost host;
        HostTransfer transfer(host, {.level = 0});
        host.setListener(&transfer);
        ASSERT_EQ(host.listen(), 0);
        PeerSession session(kTransferTickPeriod);
        session.settings().set(settings::kDownloadDirectory, folder / "downloads");
        session.start("127.0.0.1:" + std::to_string(host.port()), false, gc::HostProfile::Kov32,
                      SiteAccess{"", false, mayReplace});
        ASSERT_TRUE(session.runUntil([&] { return session.connected(); }, 10s));
        ASSERT_TRUE(host.waitForClient(5s));
        transfer.announceLevel();
        folder.put("downloads/REPORT.TXT", Bytes{'m', 'i', 'n', 'e'});
        const Bytes theirs = fileContent(2000, 3);
        transfer.offer("REPORT.TXT", theirs);
        transfer.command("GET REPORT.TXT");
        ASSERT_TRUE(session.runUntil([&] { return transfer.waitForDownload("REPORT.TXT", 0ms); }, kTransferLimit));
        if (mayReplace) {
            EXPECT_TRUE(transfer.downloaded("REPORT.TXT")->done);
            EXPECT_TRUE(folder.get("downloads/REPORT.TXT") == theirs);
        } else {
            // Refused: the host hears this status, the user's file keeps "mine", and the note
            // appears once.
            EXPECT_EQ(transfer.downloaded("REPORT.TXT")->failure, "3001000F/") << "the no-access status";
            EXPECT_EQ(folder.get("downloads/REPORT.TXT"), (Bytes{'m', 'i', 'n', 'e'}));
            EXPECT_EQ(session.window().count(std::string(kReplaceNote) + "REPORT.TXT"), 1u);
        }
        // Either way exactly one name remains, so the temporary download file was removed.
        EXPECT_EQ(folder.names("downloads"), std::vector<std::string>{"REPORT.TXT"}) << "no temporary file left";
        host.closeClient();
        ASSERT_TRUE(host.waitForClientClosed(5s));
    }
}

// The user chose no download folder: downloads go to the desktop's, never
// to the current directory, which the host's CD moves.
TEST_F(HostReachTest, WithoutAChosenFolderDownloadsGoToTheDesktops) {
    // Set before connect, which reads it to decide whether to store a download folder setting.
    chooseDownloadFolder_ = false;
    connect({.level = 0}, SiteAccess{});
    const Bytes content = fileContent(1000, 5);
    transfer::TransferControl& control = session_->driver().fileTransfer().control();
    // Falls back to desktopDownloads, which connect sets to folder_/desktop.
    EXPECT_EQ(control.downloadDirectory(), folder_ / "desktop");
    hostTransfer_->offer("HERE.TXT", content);
    hostTransfer_->command("GET HERE.TXT");
    ASSERT_TRUE(download("HERE.TXT"));
    EXPECT_TRUE(folder_.get("desktop/HERE.TXT") == content);
    // folder_ is the current directory, through current_, so nothing may land there.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "HERE.TXT"));
}

}  // namespace
}  // namespace kov::testing
