// File transfer in the session: the transfer engine and its services
// wired to the data path (packet lines, host command lines, the encoding
// level, host output seen, the sender), to the tick and to the window (title,
// beep, the Upload, Download and Folder commands and their dialogs).
// GUI thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
#include <vector>

#include "common/drive_table.h"
#include "common/settings_store.h"
#include "kovgc/session/receive_path.h"
#include "kovgc/session/sender.h"
#include "kovgc/session/site_access.h"
#include "kovgc/session/window_seam.h"
#include "kovgc/session/tick_clock.h"
#include "kovgc/transfer/current_directory_posix.h"
#include "kovgc/transfer/host_commands.h"
#include "kovgc/transfer/transfer_control.h"
#include "kovgc/transfer/transfer_engine.h"
#include "kovgc/transfer/transfer_files_posix.h"

namespace kov {

// Longest host file name the Download dialog takes.
inline constexpr std::size_t kDownloadNameLimit = 100;
// Packets that may wait for the sender (answers come one at a time; this
// only absorbs a host that talks faster than it listens).
inline constexpr std::size_t kWaitingPacketLimit = 16;

class FileTransfer final : private transfer::PacketPort,
                           private transfer::ProgressWindow,
                           private transfer::TransferClock {
public:
    // `receive` is read only: packets go out while nothing waits there.
    FileTransfer(Sender& sender, const ReceivePath& receive, SessionWindow& window, TerminalSurface& surface,
                 SettingsStore& settings, const TickClock& clock);

    // The download folder read at start-up ("DLDir"); when none is chosen,
    // the desktop's download folder, else ~/Downloads.
    void setDownloadDirectory(std::string folder);
    // A session starts with a site: what its host may reach.
    void setSiteAccess(SiteAccess access);

    // --- from the link
    void packetLine(std::span<const std::uint8_t> line) { engine_.packetArrived(line); }
    void commandLine(std::string_view line) { commands_.execute(line); }
    void encodingLevel(int level) { engine_.setEncodingLevel(level); }
    // Noted here and passed on once a tick: it comes for every screen byte.
    void hostOutputSeen() { hostOutputSeen_ = true; }
    void selfAcknowledged();

    // --- tick: the reply time-out, and packets on their way until
    // `deadline`, the end of the tick's work budget.
    void tick(std::chrono::steady_clock::time_point deadline);
    // The connection ended.
    void disconnected() { control_.clearStatus(); }

    // --- menu commands
    void upload();
    void download();
    void chooseFolder();

    transfer::TransferEngine& engine() { return engine_; }
    transfer::TransferControl& control() { return control_; }

private:
    // PacketPort
    void transmit(std::span<const std::uint8_t> packet, bool selfAcknowledge) override;
    // ProgressWindow
    void setTitle(std::string_view title) override { window_.setTitle(title); }
    void clearTypingActivity() override { sender_.clearTypingActivity(); }
    void beep() override { surface_.beep(); }
    void passingNote(std::string_view text) override { window_.passingNote(text); }
    // TransferClock
    double seconds() const override;

    // Hands waiting packets to the sender as it frees.
    void feedSender();
    // The host's reach follows the site and the download folder.
    void applySiteAccess();

    struct WaitingPacket {
        std::vector<std::uint8_t> bytes;
        bool selfAcknowledge;
    };

    Sender& sender_;
    const ReceivePath& receive_;
    SessionWindow& window_;
    TerminalSurface& surface_;
    SettingsStore& settings_;
    const TickClock& clock_;

    DriveTable drives_;
    transfer::PosixTransferFiles files_{drives_};
    transfer::PosixCurrentDirectory directory_{drives_};
    transfer::TransferControl control_;
    transfer::TransferEngine engine_;
    transfer::HostCommands commands_;
    SiteAccess access_;
    std::deque<WaitingPacket> waiting_;
    bool hostOutputSeen_ = false;
    bool insideSender_ = false;
};

}  // namespace kov
