#include "kovgc/transfer/transfer_control.h"

namespace kov::transfer {

std::optional<std::string_view> downloadName(std::string_view hostName) {
    std::size_t cut = hostName.find_last_of("\\/");
    std::string_view name = cut == std::string_view::npos ? hostName : hostName.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    return name;
}

std::string_view messageAfterSlash(std::string_view text) {
    std::size_t slash = text.find('/');
    if (slash == std::string_view::npos || slash + 1 >= text.size()) return text;
    return text.substr(slash + 1);
}

void TransferControl::clearStatus() {
    statusMessage_.clear();
    progress_.clear();
}

Status TransferControl::findFirst(std::string_view pattern, std::string& path) {
    return files_.findFirst(pattern, path);
}

Status TransferControl::findNext(std::string& path) { return files_.findNext(path); }

Status TransferControl::openForReading(const std::string& path, std::uint64_t& size) {
    if (files_.isOpen()) files_.close();
    Status opened = files_.openForReading(path, size);
    if (opened != kSuccess) return kFileNotFound;
    size_ = size;
    done_ = 0;
    return kSuccess;
}

Status TransferControl::read(std::span<std::uint8_t> buffer, std::size_t& count) {
    count = 0;
    Status result = files_.read(buffer, count);
    if (result != kSuccess) return result;
    if (count == 0) return kEndOfFile;
    done_ += count;
    progress_.update(done_);
    return kSuccess;
}

Status TransferControl::create(std::string_view name, std::uint32_t size) {
    std::optional<std::string_view> stored = downloadName(name);
    if (!stored) return kCreateFailed;
    if (files_.isOpen()) files_.close();
    if (files_.create(downloadDirectory_, *stored) != kSuccess) return kCreateFailed;
    size_ = size;
    done_ = 0;
    progress_.start(*stored, size, Direction::Download);
    return kSuccess;
}

Status TransferControl::write(std::span<const std::uint8_t> bytes) {
    Status written = files_.write(bytes);
    if (written != kSuccess) return kWriteIncomplete;
    done_ += bytes.size();
    progress_.update(done_);
    return kSuccess;
}

Status TransferControl::completeDownload() {
    if (done_ != size_) {
        files_.close();
        return kSizeMismatch;
    }
    return files_.complete();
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
    if (menuStarted_) window_.beep();
}

}  // namespace kov::transfer
