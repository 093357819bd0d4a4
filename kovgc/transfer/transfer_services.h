// What the transfer engine asks of its surroundings: the local services
// (files, progress, messages, status), the sender that takes its packets,
// and the clock its reply deadlines are measured with. Every member of the
// services has a harmless default, so that a test overrides only what it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "kovgc/transfer/transfer_files.h"
#include "kovgc/transfer/transfer_status.h"

namespace kov::transfer {

enum class Direction : std::uint8_t { Upload, Download };

enum class TransferKind : std::uint8_t { InProgress, Message, Finished, Aborted, Failed };

class TransferServices {
public:
    virtual ~TransferServices() = default;

    // A transfer starts; `menuStarted` when the user started it from the menu.
    virtual void beginTransfer(bool menuStarted) { (void)menuStarted; }

    // The first file of a host's pattern (the name itself when it has no
    // wildcard), as a path that open accepts; folders are passed over, and
    // so is what the host may not read.
    virtual Status findFirst(std::string_view pattern, std::string& path) {
        (void)pattern, (void)path;
        return kFileNotFound;
    }
    // The next file of that batch; kFileNotFound at its end.
    virtual Status findNext(std::string& path) {
        (void)path;
        return kFileNotFound;
    }
    virtual Status openForReading(const std::string& path, std::uint64_t& size, NamedBy namedBy) {
        (void)path, (void)size, (void)namedBy;
        return kFileNotFound;
    }
    // Up to buffer.size() bytes into `count`; kEndOfFile at the end, another
    // code when the read failed.
    virtual Status read(std::span<std::uint8_t> buffer, std::size_t& count) {
        (void)buffer, (void)count;
        return kEndOfFile;
    }
    // A download file for a name the host gave, `size` bytes long.
    virtual Status create(std::string_view name, std::uint32_t size) {
        (void)name, (void)size;
        return kCreateFailed;
    }
    virtual Status write(std::span<const std::uint8_t> bytes) {
        (void)bytes;
        return kWriteIncomplete;
    }
    // A download's end of file: it takes its name. The file is closed either way.
    virtual Status completeDownload() { return kCreateFailed; }
    // Closes the file; a download not completed is removed.
    virtual void close() {}
    virtual bool fileOpen() const { return false; }

    virtual void startProgress(std::string_view name, std::uint64_t size, Direction direction) {
        (void)name, (void)size, (void)direction;
    }
    virtual void clearProgress() {}

    virtual void showMessage(std::string_view text) { (void)text; }
    virtual void status(TransferKind kind) { (void)kind; }
    virtual void finished() { status(TransferKind::Finished); }
    // The engine's status text changed.
    virtual void statusTextChanged(std::string_view text) { (void)text; }
};

// The sender, which takes one packet (without its CR) at a time.
class PacketPort {
public:
    virtual ~PacketPort() = default;
    virtual void transmit(std::span<const std::uint8_t> packet, bool selfAcknowledge) = 0;
};

// Seconds, with fractions, from any fixed origin.
class TransferClock {
public:
    virtual ~TransferClock() = default;
    virtual double seconds() const = 0;
};

}  // namespace kov::transfer
