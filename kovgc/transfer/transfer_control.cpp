/*
 * Carries out the engine's file and display requests over a TransferFiles object and a
 * ProgressWindow, and keeps names from the host inside the allowed folders. Reads and writes add
 * to a running byte count that drives the progress display. Opening or creating a file first
 * closes any file still open and resets that count. Each refused host request becomes one passing
 * note per name until clearStatus empties the set. Status changes beep only for transfers begun
 * from the menu.
 */
#include "kovgc/transfer/transfer_control.h"

namespace kov::transfer {

std::optional<std::string_view> downloadName(std::string_view hostName) {
    // Both separators are cut, so "a\\b/c.txt" is stored as "c.txt"; a host name can carry no
    // folder part into the download folder.
    std::size_t cut = hostName.find_last_of("\\/");
    std::string_view name = cut == std::string_view::npos ? hostName : hostName.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    return name;
}

std::string_view messageAfterSlash(std::string_view text) {
    std::size_t slash = text.find('/');
    // With no slash, or one at the very end such as "abc/", the whole text is kept, so a non-empty
    // text never yields an empty message.
    if (slash == std::string_view::npos || slash + 1 >= text.size()) return text;
    return text.substr(slash + 1);
}

namespace {

constexpr std::string_view kNotReadable = "The host was refused a file outside the folder it may read: ";
constexpr std::string_view kWouldReplace = "The host was refused a download that would replace a file: ";
constexpr std::string_view kOutsideDownloads = "The host was refused a download outside the download folder: ";

}  // namespace

void TransferControl::clearStatus() {
    statusMessage_.clear();
    refusedNames_.clear();
    progress_.clear();
}

void TransferControl::refused(std::string_view note, std::string_view name) {
    // emplace reports false for a name already in the set, so a repeated refusal of the same name
    // adds no second note.
    if (!refusedNames_.emplace(name).second) return;
    window_.passingNote(std::string(note) + std::string(name));
}

Status TransferControl::findFirst(std::string_view pattern, std::string& path) {
    Status found = files_.findFirst(pattern, path);
    if (found != kAccessDenied) return found;
    // Answered as missing: the host learns nothing of what lies outside.
    refused(kNotReadable, pattern);
    return kFileNotFound;
}

Status TransferControl::findNext(std::string& path) { return files_.findNext(path); }

Status TransferControl::openForReading(const std::string& path, std::uint64_t& size, NamedBy namedBy) {
    if (files_.isOpen()) files_.close();
    Status opened = files_.openForReading(path, size, namedBy);
    // Every failure, a denied one included, is answered as not found.
    if (opened != kSuccess) return kFileNotFound;
    size_ = size;
    done_ = 0;
    return kSuccess;
}

Status TransferControl::read(std::span<std::uint8_t> buffer, std::size_t& count) {
    count = 0;
    Status result = files_.read(buffer, count);
    if (result != kSuccess) return result;
    // A successful read of zero bytes is reported as end of file, and the progress is not touched.
    if (count == 0) return kEndOfFile;
    done_ += count;
    progress_.update(done_);
    return kSuccess;
}

Status TransferControl::create(std::string_view name, std::uint32_t size) {
    std::optional<std::string_view> stored = downloadName(name);
    if (!stored) {
        refused(kOutsideDownloads, name);
        return kCreateFailed;
    }
    if (files_.isOpen()) files_.close();
    Status created = files_.create(downloadDirectory_, *stored);
    if (created == kAccessDenied) refused(kWouldReplace, name);
    // Only access denied keeps its own code; every other failure of create becomes kCreateFailed.
    if (created != kSuccess) return created == kAccessDenied ? kAccessDenied : kCreateFailed;
    size_ = size;
    done_ = 0;
    // The stored name is kept because completeDownload, which runs later, needs it for its refusal
    // note.
    progressName_.assign(*stored);
    progress_.start(*stored, size, Direction::Download);
    return kSuccess;
}

Status TransferControl::write(std::span<const std::uint8_t> bytes) {
    Status written = files_.write(bytes);
    // Any write failure is reported as kWriteIncomplete, and the byte count is not advanced.
    if (written != kSuccess) return kWriteIncomplete;
    done_ += bytes.size();
    progress_.update(done_);
    return kSuccess;
}

Status TransferControl::completeDownload() {
    Status completed = files_.complete();
    // Taken meanwhile: the file of that name stays as it is.
    if (completed == kAccessDenied) refused(kWouldReplace, progressName_);
    return completed;
}

void TransferControl::close() { files_.close(); }

void TransferControl::startProgress(std::string_view name, std::uint64_t size, Direction direction) {
    progress_.start(name, size, direction);
}

void TransferControl::showMessage(std::string_view text) {
    statusMessage_.assign(messageAfterSlash(text));
    status(TransferKind::Message);
}

void TransferControl::status(TransferKind kind) {
    lastStatus_ = kind;
    // Only transfers begun from the menu make a beep; host-started ones change lastStatus_
    // silently.
    if (menuStarted_) window_.beep();
}

void TransferControl::statusTextChanged(std::string_view text) {
    // Failures and notices stay in the title until the next transfer shows its progress.
    window_.setTitle(std::string(kIdleTitle) + " - " + std::string(messageAfterSlash(text)));
}

}  // namespace kov::transfer
