// The engine's local services: its files (through TransferFiles), the
// download directory, what the host may reach, the progress title, the
// messages and the status, with a beep for transfers the user started from
// the menu and the status text in the title.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "kovgc/transfer/progress_display.h"
#include "kovgc/transfer/transfer_files.h"
#include "kovgc/transfer/transfer_services.h"

namespace kov::transfer {

// The part of a host's file name a download is stored under: the last
// component after "\" or "/"; nullopt for an empty one, "." and "..", and
// names with control characters.
std::optional<std::string_view> downloadName(std::string_view hostName);

// The status message of a text: what follows its first "/" when more text
// follows, else all of it.
std::string_view messageAfterSlash(std::string_view text);

class TransferControl final : public TransferServices {
public:
    TransferControl(TransferFiles& files, ProgressWindow& window, const TransferClock& clock)
        : files_(files), window_(window), progress_(window, clock) {}

    // The download folder: "DLDir", else the desktop's download folder.
    // Downloads never land anywhere else.
    void setDownloadDirectory(std::string folder) { downloadDirectory_ = std::move(folder); }
    const std::string& downloadDirectory() const { return downloadDirectory_; }
    // What the host of this session may reach.
    void setHostReach(HostReach reach) { files_.setHostReach(std::move(reach)); }

    bool menuStarted() const { return menuStarted_; }
    TransferKind lastStatus() const { return lastStatus_; }
    const std::string& statusMessage() const { return statusMessage_; }
    // The connection ended: nothing is in progress any more.
    void clearStatus();

    // TransferServices
    void beginTransfer(bool menuStarted) override { menuStarted_ = menuStarted; }
    Status findFirst(std::string_view pattern, std::string& path) override;
    Status findNext(std::string& path) override;
    Status openForReading(const std::string& path, std::uint64_t& size, NamedBy namedBy) override;
    Status read(std::span<std::uint8_t> buffer, std::size_t& count) override;
    Status create(std::string_view name, std::uint32_t size) override;
    Status write(std::span<const std::uint8_t> bytes) override;
    Status completeDownload() override;
    void close() override;
    bool fileOpen() const override { return files_.isOpen(); }
    void startProgress(std::string_view name, std::uint64_t size, Direction direction) override;
    void clearProgress() override { progress_.clear(); }
    void showMessage(std::string_view text) override;
    void status(TransferKind kind) override;
    void statusTextChanged(std::string_view text) override;

private:
    // A name the host was refused: the user hears of each once a session.
    void refused(std::string_view note, std::string_view name);

    TransferFiles& files_;
    ProgressWindow& window_;
    ProgressDisplay progress_;
    std::string downloadDirectory_;
    bool menuStarted_ = false;
    TransferKind lastStatus_ = TransferKind::Finished;
    std::string statusMessage_;
    std::set<std::string, std::less<>> refusedNames_;
    std::string progressName_;
    std::uint64_t size_ = 0;
    std::uint64_t done_ = 0;
};

}  // namespace kov::transfer
