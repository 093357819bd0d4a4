#include "kovgc/session/session_log.h"

#include <span>

namespace kov {

SessionLog::SessionLog(OutputPorts& ports, ServiceWindow& window) : ports_(ports), window_(window) {}

// The window may be gone by now; only the file is dealt with.
SessionLog::~SessionLog() { closeFile(); }

void SessionLog::open(std::string_view installDirectory) {
    closeFile();
    OpenedOutput opened = ports_.createOrEmpty(std::string(installDirectory) + kSessionLogName);
    file_ = std::move(opened.sink);
    held_ = 0;
    showMenuState();
}

void SessionLog::close() {
    closeFile();
    showMenuState();
}

void SessionLog::logByte(std::uint8_t byte) {
    if (!file_) return;
    buffer_[held_++] = byte;
    if (held_ < buffer_.size()) return;
    // A log that cannot be written any more is closed, so that the menu
    // shows logging off instead of pretending to keep it.
    if (writeHeld() != kSuccess) close();
}

void SessionLog::logBytes(std::span<const std::uint8_t> bytes) {
    // Nothing to look at while no log is open, the usual case.
    if (!file_) return;
    for (std::uint8_t byte : bytes) logByte(byte);
}

void SessionLog::showMenuState() {
    window_.enableMenuItem(ServiceMenuItem::OpenSessionLog, !isOpen());
    window_.enableMenuItem(ServiceMenuItem::CloseSessionLog, isOpen());
}

Status SessionLog::writeHeld() {
    Status status = file_->write(std::span(buffer_.data(), held_));
    held_ = 0;
    return status;
}

void SessionLog::closeFile() {
    if (!file_) return;
    if (held_ > 0) writeHeld();
    file_->finish();
    file_.reset();
}

}  // namespace kov
