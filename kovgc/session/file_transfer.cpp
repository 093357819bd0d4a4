#include "kovgc/session/file_transfer.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "kovgc/session/app_settings.h"

namespace kov {

FileTransfer::FileTransfer(Sender& sender, const ReceivePath& receive, SessionWindow& window,
                           TerminalSurface& surface, SettingsStore& settings, const TickClock& clock)
    : sender_(sender),
      receive_(receive),
      window_(window),
      surface_(surface),
      settings_(settings),
      clock_(clock),
      control_(files_, *this, *this),
      engine_(control_, *this, *this),
      commands_(engine_, directory_) {}

void FileTransfer::setDownloadDirectory(std::string folder) {
    if (folder.empty()) folder = window_.desktopDownloadFolder();
    if (folder.empty()) {
        const char* home = std::getenv("HOME");
        folder = std::string(home != nullptr && *home != '\0' ? home : "/") + "/Downloads";
    }
    control_.setDownloadDirectory(std::move(folder));
    applySiteAccess();
}

void FileTransfer::setSiteAccess(SiteAccess access) {
    access_ = std::move(access);
    applySiteAccess();
}

void FileTransfer::applySiteAccess() {
    transfer::HostReach reach;
    if (!access_.hostReadsEveryDrive)
        reach.readFolder = access_.hostReadFolder.empty() ? control_.downloadDirectory() : access_.hostReadFolder;
    reach.mayReplace = access_.hostMayReplace;
    control_.setHostReach(std::move(reach));
}

double FileTransfer::seconds() const {
    return std::chrono::duration<double>(clock_.now().time_since_epoch()).count();
}

void FileTransfer::transmit(std::span<const std::uint8_t> packet, bool selfAcknowledge) {
    if (waiting_.size() >= kWaitingPacketLimit) waiting_.pop_front();  // the oldest answer is the stalest
    waiting_.push_back({std::vector<std::uint8_t>(packet.begin(), packet.end()), selfAcknowledge});
    feedSender();
}

void FileTransfer::feedSender() {
    // A data packet whose acknowledgement is still to come keeps its place:
    // the sender acknowledges it once it has taken all of it.
    while (!waiting_.empty() && sender_.readyForPacket()) {
        WaitingPacket next = std::move(waiting_.front());
        waiting_.pop_front();
        if (sender_.queuePacket(next.bytes, next.selfAcknowledge) != kSuccess) continue;  // longer than a packet can be
        // Within the sender's own run the packet waits for its next run.
        if (!insideSender_) sender_.run();
    }
}

void FileTransfer::selfAcknowledged() {
    // Called by the sender as its run ends: the next data packet is queued
    // now and sent by the tick, not from inside the run.
    insideSender_ = true;
    engine_.selfAcknowledged();
    feedSender();
    insideSender_ = false;
}

void FileTransfer::tick(std::chrono::steady_clock::time_point deadline) {
    // Host output counts only against a reply deadline, which is always
    // later than any output seen before it was set.
    if (hostOutputSeen_ && engine_.replyDeadline()) engine_.hostOutputSeen();
    hostOutputSeen_ = false;
    engine_.tick();
    feedSender();
    // Packets go out as fast as the socket takes them, within the tick's
    // work budget and while nothing waits to be received, rather than one
    // burst a tick. A data packet whose end filled a burst is acknowledged
    // by the next run, made here at once: otherwise the upload would stand
    // still until the next tick. A socket that takes no more ends the round:
    // the sender keeps the rest for the next tick. While the host holds
    // XOFF nothing can go: its XON runs the sender again.
    while ((sender_.packetSending() || sender_.selfAcknowledgePending()) && !sender_.state().hostXoff &&
           receive_.ring.empty() && clock_.now() < deadline) {
        sender_.run();
        feedSender();
        if (sender_.unsentBytes() > 0) break;
    }
}

// --- menu commands

void FileTransfer::upload() {
    std::string last = readSetting(settings_, settings::kLastUpload);
    std::size_t cut = last.find_last_of('/');
    std::string folder = cut == std::string::npos ? std::string() : last.substr(0, cut + 1);
    std::optional<std::string> chosen = window_.chooseUploadFile(folder);
    if (!chosen || chosen->empty()) return;
    settings_.set(settings::kLastUpload, *chosen);
    switch (engine_.sendChosenFile(*chosen)) {
    case transfer::SendRefusal::None: break;
    case transfer::SendRefusal::NotFound: window_.errorBox(transfer::text::kNotFoundOrInvalid); break;
    case transfer::SendRefusal::CannotOpen: window_.errorBox(transfer::text::kUnableToOpen); break;
    case transfer::SendRefusal::TooLarge: window_.errorBox(transfer::text::kTooLarge); break;
    }
}

void FileTransfer::download() {
    std::optional<std::string> name = window_.askDownloadName();
    if (!name || name->empty()) return;
    if (name->size() > kDownloadNameLimit) name->resize(kDownloadNameLimit);
    engine_.requestFile(*name, true);
}

void FileTransfer::chooseFolder() {
    for (;;) {
        std::optional<std::string> chosen = window_.chooseDownloadFolder();
        if (!chosen) return;
        // The dialog names a file in the folder; the folder is what counts.
        std::size_t cut = chosen->find_last_of('/');
        std::string folder = cut == std::string::npos ? std::string() : chosen->substr(0, cut);
        if (cut == 0) folder = "/";
        if (!folder.empty() && files_.makeFolders(folder) == kSuccess) {
            settings_.set(settings::kDownloadDirectory, folder);
            control_.setDownloadDirectory(folder);
            applySiteAccess();
            return;
        }
        window_.errorBox(kUnableToCreateDirectory);
    }
}

}  // namespace kov
