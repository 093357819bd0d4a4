// Recording fakes of the transfer engine's surroundings: a clock the test
// moves, a port that keeps every packet, and services over files in memory.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kovgc/transfer/transfer_engine.h"

namespace kov::test {

using Bytes = std::vector<std::uint8_t>;

// Both copy byte for byte, so NUL bytes and bytes above 0x7F are kept.
inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Starts at 1000 seconds; tests set `now` directly, and it moves only when they do.
class FakeTransferClock final : public transfer::TransferClock {
public:
    double seconds() const override { return now; }
    double now = 1000.0;
};

// selfAcknowledge is the flag the engine passed with the packet; Upload::drainData calls
// selfAcknowledged while it is set.
struct SentPacket {
    Bytes bytes;
    bool selfAcknowledge;
};

class RecordingPort final : public transfer::PacketPort {
public:
    void transmit(std::span<const std::uint8_t> packet, bool selfAcknowledge) override {
        sent.push_back({Bytes(packet.begin(), packet.end()), selfAcknowledge});
    }
    // Gives an empty string when nothing has been sent.
    std::string lastText() const { return sent.empty() ? std::string() : textOf(sent.back().bytes); }
    std::vector<SentPacket> sent;
};

// Files in memory: uploads read from `files`, downloads land in `written`
// only when completed.
class MemoryServices : public transfer::TransferServices {
public:
    // A pattern ending in '*' matches every name that starts with the part before the '*', in the
    // map's sorted order; any other pattern must equal a name. With no match, the pattern is still
    // returned when openMissing is set, so the later open can fail instead.
    Status findFirst(std::string_view pattern, std::string& path) override {
        patterns.emplace_back(pattern);
        batch.clear();
        for (const auto& [name, content] : files)
            if (pattern.ends_with('*') ? name.starts_with(pattern.substr(0, pattern.size() - 1)) : name == pattern)
                batch.push_back(name);
        if (batch.empty()) {
            if (!files.count(std::string(pattern)) && !openMissing) return transfer::kFileNotFound;
            batch.emplace_back(pattern);
        }
        // findNext continues from the second match, since findFirst already returned the first.
        next = 1;
        path = batch.front();
        return kSuccess;
    }
    Status findNext(std::string& path) override {
        if (next >= batch.size()) return transfer::kFileNotFound;
        path = batch[next++];
        return kSuccess;
    }
    Status openForReading(const std::string& path, std::uint64_t& size, transfer::NamedBy by) override {
        namedBy.push_back(by);
        auto found = files.find(path);
        if (found == files.end()) return transfer::kFileNotFound;
        // An entry in `sizes` replaces the content's length, so a size can be reported without
        // storing the bytes.
        size = sizes.count(path) ? sizes[path] : found->second.size();
        reading = path;
        readAt = 0;
        open = true;
        return kSuccess;
    }
    Status read(std::span<std::uint8_t> buffer, std::size_t& count) override {
        const Bytes& content = files[reading];
        // The check comes before the copy, so a read that starts below readFailsAt succeeds and
        // may pass it; the next read fails.
        if (readFailsAt && readAt >= *readFailsAt) return transfer::kReadFailed;
        count = std::min(buffer.size(), content.size() - readAt);
        // A read with nothing left returns kEndOfFile rather than success with zero bytes.
        if (count == 0) return transfer::kEndOfFile;
        std::copy_n(content.begin() + static_cast<long>(readAt), count, buffer.begin());
        readAt += count;
        return kSuccess;
    }
    // The "name/size" entry is recorded even when creation is refused; a successful create empties
    // `pending`.
    Status create(std::string_view name, std::uint32_t size) override {
        created.emplace_back(std::string(name) + "/" + std::to_string(size));
        if (refuseCreate) return transfer::kCreateFailed;
        downloading = std::string(name);
        downloadSize = size;
        pending.clear();
        open = true;
        return kSuccess;
    }
    // Bytes collect in `pending`, and only completeDownload moves them into `written`, so a failed
    // or aborted download leaves `written` empty.
    Status write(std::span<const std::uint8_t> bytes) override {
        if (failWrites) return transfer::kWriteIncomplete;
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        return kSuccess;
    }
    Status completeDownload() override {
        open = false;
        written[downloading] = pending;
        return kSuccess;
    }
    // Closing leaves `pending` unmoved, so nothing reaches `written`.
    void close() override { open = false; }
    bool fileOpen() const override { return open; }
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    void status(transfer::TransferKind kind) override { statuses.push_back(kind); }
    void statusTextChanged(std::string_view text) override { statusTexts.emplace_back(text); }
    void finished() override { ++finishedCount; }

    std::map<std::string, Bytes> files;
    std::map<std::string, std::uint64_t> sizes;  // a size other than the content's
    bool openMissing = false;                     // a name without wildcards is found even when missing
    std::optional<std::size_t> readFailsAt;
    bool refuseCreate = false;
    bool failWrites = false;

    std::vector<std::string> patterns;
    std::vector<transfer::NamedBy> namedBy;
    // `batch` and `next` carry a pattern's matches from findFirst to findNext.
    std::vector<std::string> batch;
    std::size_t next = 0;
    std::string reading;
    std::size_t readAt = 0;
    bool open = false;
    std::string downloading;
    std::uint32_t downloadSize = 0;
    Bytes pending;
    std::map<std::string, Bytes> written;
    std::vector<std::string> created;
    std::vector<std::string> messages;
    std::vector<transfer::TransferKind> statuses;
    std::vector<std::string> statusTexts;
    int finishedCount = 0;
};

// A host packet: type, sequence, origin "@", six spaces, then the rest.
inline Bytes hostPacket(char type, int sequence, std::string_view rest) {
    // The sequence character is the sequence plus 32, so 0 is ' ' and 1 is '!'.
    Bytes packet{static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(sequence + 32), '@'};
    packet.insert(packet.end(), 6, ' ');
    packet.insert(packet.end(), rest.begin(), rest.end());
    return packet;
}

// A host "D" packet whose data (already encoded) follows the subtype.
inline Bytes hostData(int sequence, transfer::Subtype subtype, std::string_view encoded) {
    // The subtype character is the subtype's value plus 32, placed before the encoded data.
    std::string rest(1, static_cast<char>(static_cast<int>(subtype) + 32));
    rest += encoded;
    return hostPacket('D', sequence, rest);
}

// Members are built in declaration order, so clock, port and services exist before the engine is
// built holding references to them.
struct EngineRig {
    FakeTransferClock clock;
    RecordingPort port;
    MemoryServices services;
    transfer::TransferEngine engine{services, port, clock};

    // Feeds one whole packet to the engine as if it had come from the host.
    void host(const Bytes& packet) { engine.packetArrived(packet); }
};

}  // namespace kov::test
