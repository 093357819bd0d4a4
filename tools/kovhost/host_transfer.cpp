/*
 * Plays the host's side of the packet file transfer for tests: uploads from the client, downloads
 * to it, and injected loss and duplication. mutex_ guards all state. Each entry point builds
 * packets into outbox_ under the lock, swaps them out, sends them through host_ after releasing
 * it, and wakes waiters on changed_. A download moves through Header, Data, EndOfFile, EndOfBatch
 * and Over. Each stage's packet is stored as awaited and resent on time-out or refusal until
 * retryLimit, while data packets stream unanswered in batches. An upload collects subtype 2 data
 * between a subtype 1 header and a subtype 3 end, and is judged against the size in its header.
 */
#include "tools/kovhost/host_transfer.h"

#include <algorithm>
#include <cstdio>

#include "kovgc/transfer/data_encoding.h"

namespace kov::kovhost {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kHostOrigin = '@';
constexpr std::size_t kPacketHead = 10;
// Plain bytes per data packet, counted before encoding.
constexpr std::size_t kChunk = 1024;
// Data packets made before they are sent, while a file streams.
constexpr std::size_t kPacketsAtOnce = 16;
// Sequences run 0 to 64 and then wrap, giving 65 values; nextSequence(-1) also gives 0.
constexpr int kSequenceWrap = 64;
// Answer statuses: the first character goes in byte 9 and the rest follows it.
constexpr char kIncomplete[] = "3001010C/File incomplete";
constexpr char kNotOffered[] = "30010005/File not found";

int nextSequence(int sequence) { return sequence >= kSequenceWrap ? 0 : sequence + 1; }

std::string textOf(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

HostTransfer::HostTransfer(ScriptedHost& host, TransferOptions options) : host_(host), options_(options) {}

void HostTransfer::announceLevel() {
    int level;
    {
        std::lock_guard lock(mutex_);
        level = options_.level;
    }
    // Sends the encoding selector, 'V' and the level offset by 32 (level 2 sends 34), then returns
    // to the screen channel. The level is read under the lock and sent without it.
    Bytes control{kSelectEncoding, 'V', static_cast<std::uint8_t>(level + 32), kSelectScreen};
    host_.send(control);
}

void HostTransfer::announceLevel(int level) {
    {
        std::lock_guard lock(mutex_);
        options_.level = level;
    }
    announceLevel();
}

void HostTransfer::offer(const std::string& name, Bytes content, std::optional<std::uint32_t> announcedSize) {
    std::lock_guard lock(mutex_);
    // A name offered again replaces its content. Without an announced size, the header later
    // carries the content's own size.
    if (announcedSize) announced_[name] = *announcedSize;
    else announced_.erase(name);
    offered_[name] = std::move(content);
}

void HostTransfer::ask(std::string_view name) {
    std::vector<Bytes> outbox;
    {
        std::lock_guard lock(mutex_);
        // Sent once through sendPacket and not stored as awaited, so idle() never resends it and a
        // drop loses it.
        sendPacket(dataPacket(0, 0, std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size())));
        outbox.swap(outbox_);
    }
    flush(outbox);
}

void HostTransfer::command(std::string_view line) {
    // Goes straight to host_, bypassing sendPacket, so commands are never dropped, repeated or
    // counted.
    host_.send(HostOutput().select(kSelectCommands).text(line).raw('\r').select(kSelectScreen).bytes());
}

bool HostTransfer::waitForUpload(const std::string& name, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // True once the upload has finished or failed, false when the limit passes first. clientBytes
    // and idle do the waking.
    return changed_.wait_for(lock, limit, [&] {
        auto found = uploads_.find(name);
        return found != uploads_.end() && (found->second.complete || !found->second.failure.empty());
    });
}

bool HostTransfer::waitForDownload(const std::string& name, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] {
        auto found = downloads_.find(name);
        return found != downloads_.end() && (found->second.done || !found->second.failure.empty());
    });
}

std::optional<HostFile> HostTransfer::uploaded(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto found = uploads_.find(name);
    if (found == uploads_.end()) return std::nullopt;
    // Returns a copy taken under the lock, so it does not change as the transfer goes on.
    return found->second;
}

std::optional<SendOutcome> HostTransfer::downloaded(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto found = downloads_.find(name);
    if (found == downloads_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> HostTransfer::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<Bytes> HostTransfer::answers() const {
    std::lock_guard lock(mutex_);
    return answers_;
}

std::size_t HostTransfer::bytesSent() const {
    std::lock_guard lock(mutex_);
    return bytesSent_;
}

unsigned HostTransfer::packetsDropped() const {
    std::lock_guard lock(mutex_);
    return droppedCount_;
}

// --- the client's bytes

void HostTransfer::clientBytes(std::span<const std::uint8_t> bytes) {
    std::vector<Bytes> outbox;
    {
        std::lock_guard lock(mutex_);
        for (std::uint8_t byte : bytes) {
            switch (byte) {
            // Only bytes on the packet channel are collected; these selectors switch the channel
            // and are not stored.
            case kSelectPackets: inPackets_ = true; continue;
            case kSelectScreen: case kSelectEncoding: inPackets_ = false; continue;
            default: break;
            }
            if (!inPackets_) continue;
            if (byte != '\r') {
                line_.push_back(byte == 0xE5 ? 'e' : byte == 0xE6 ? 'g' : byte);
                continue;
            }
            Bytes packet = std::move(line_);
            // Clearing after the move leaves line_ empty, which a moved-from vector is not
            // promised to be.
            line_.clear();
            // Incoming packets advance the same counter as outgoing ones, so the drop and repeat
            // patterns run over both directions together.
            if (dropped()) continue;
            packetFromClient(packet);
            // A repeat feeds the same packet in twice, as a duplicate from the client would
            // arrive.
            if (repeated()) packetFromClient(packet);
        }
        outbox.swap(outbox_);
    }
    // Waiters are woken and packets sent only after the lock is released.
    changed_.notify_all();
    flush(outbox);
    streamFileData();
}

void HostTransfer::streamFileData() {
    // Each pass makes one batch under the lock and sends it without the lock, until moreFileData
    // leaves the Data stage after the last chunk.
    for (;;) {
        std::vector<Bytes> outbox;
        {
            std::lock_guard lock(mutex_);
            if (outgoing_.stage != Stage::Data) return;
            moreFileData();
            outbox.swap(outbox_);
        }
        flush(outbox);
    }
}

void HostTransfer::flush(const std::vector<Bytes>& outbox) {
    if (outbox.empty()) return;
    std::size_t sent = 0;
    for (const Bytes& wire : outbox) {
        host_.send(wire);
        sent += wire.size();
    }
    // An answer is awaited from the moment the packet is out, which for a
    // long file is well after it was made.
    std::lock_guard lock(mutex_);
    outgoing_.sentAt = Clock::now();
    // bytesSent_ counts wire bytes, so quoting, run-length coding and repeats are all included.
    bytesSent_ += sent;
}

void HostTransfer::idle() {
    std::vector<Bytes> outbox;
    {
        std::lock_guard lock(mutex_);
        // Nothing is awaited once Over, and nothing is resent before retryAfter has passed since
        // the last send.
        if (outgoing_.stage == Stage::Over || Clock::now() - outgoing_.sentAt < options_.retryAfter) return;
        // With retryLimit 3, the fourth time-out fails the download.
        if (++outgoing_.retries > options_.retryLimit) {
            downloads_[outgoing_.name].failure = "Retry count exceeded";
            outgoing_.stage = Stage::Over;
        } else {
            outgoing_.sentAt = Clock::now();
            sendPacket(outgoing_.awaited);
        }
        outbox.swap(outbox_);
    }
    changed_.notify_all();
    flush(outbox);
    streamFileData();
}

void HostTransfer::packetFromClient(const Bytes& packet) {
    // Anything shorter than type, sequence and origin is ignored.
    if (packet.size() < 3) return;
    switch (packet[0]) {
    case 'D': dataFromClient(packet); break;
    case 'A':
        // Every answer is kept in answers_, even one that matches nothing awaited.
        answers_.push_back(packet);
        answerFromClient(packet);
        break;
    case 'N':
        // A refusal costs a retry, as a time-out does: a client that refuses
        // every copy cannot keep the host sending for ever.
        if (outgoing_.stage != Stage::Over && outgoing_.awaited.size() > 1 && packet[1] == outgoing_.awaited[1]) {
            if (++outgoing_.retries > options_.retryLimit) {
                downloads_[outgoing_.name].failure = "Retry count exceeded";
                outgoing_.stage = Stage::Over;
            } else {
                sendPacket(outgoing_.awaited);
            }
        }
        break;
    case 'X':
        // The message text starts at byte 9.
        if (packet.size() >= 9) messages_.push_back(textOf(std::span(packet).subspan(9)));
        break;
    default: break;
    }
}

void HostTransfer::dataFromClient(const Bytes& packet) {
    if (packet.size() < 10) return;
    std::uint8_t sequenceCharacter = packet[1];
    int sequence = sequenceCharacter - 32;
    int subtype = packet[9] - 32;
    Bytes plain;
    // An undecodable packet is refused with an N carrying its own sequence; when the lost packet
    // was file data, the upload is also marked damaged.
    if (transfer::decodeData(options_.level, std::span(packet).subspan(10), plain) != kSuccess) {
        sendPacket(Bytes{'N', sequenceCharacter, kHostOrigin});
        if (subtype == 2) incoming_.damaged = true;
        return;
    }
    switch (subtype) {
    case 0: request(sequenceCharacter, plain); break;
    case 1: {
        std::string header = textOf(plain);
        std::size_t bracket = header.rfind('[');
        unsigned size = 0;
        // rfind keeps a '[' inside the name: "a.txt[0000001A]" gives name "a.txt" and size 26. A
        // header with no '[' or no hex digits is answered with kIncomplete.
        if (bracket == std::string::npos || std::sscanf(header.c_str() + bracket + 1, "%8X", &size) != 1) {
            answer(sequenceCharacter, kIncomplete);
            return;
        }
        // A new header replaces any upload under way and resets the entry for its name.
        incoming_ = Incoming{header.substr(0, bracket), size, sequence, false, true, {}, {}, -1};
        uploads_[incoming_.name] = HostFile{};
        answer(sequenceCharacter, " ");
        break;
    }
    case 2:
        // A repeat of the last sequence is skipped. A gap, such as 3 after 1 or anything but 0
        // after 64, marks damage, but the bytes are still kept.
        if (!incoming_.open || sequence == incoming_.lastSequence) return;  // nothing open, or sent again
        if (sequence != nextSequence(incoming_.lastSequence)) incoming_.damaged = true;
        incoming_.lastSequence = sequence;
        incoming_.content.insert(incoming_.content.end(), plain.begin(), plain.end());
        break;
    case 3: endOfFile(sequenceCharacter); break;
    case 6:
        // An abort marks the upload failed only if one was open.
        if (incoming_.open) uploads_[incoming_.name].failure = "aborted";
        incoming_.open = false;
        answer(sequenceCharacter, " ");
        break;
    // Other subtypes are acknowledged and otherwise ignored.
    default: answer(sequenceCharacter, " "); break;
    }
}

void HostTransfer::endOfFile(std::uint8_t sequenceCharacter) {
    int sequence = sequenceCharacter - 32;
    if (!incoming_.open) {
        // The end of file sent again: its answer went missing.
        if (sequence == incoming_.endSequence) answer(sequenceCharacter, textOf(incoming_.lastAnswer));
        return;
    }
    incoming_.open = false;
    incoming_.endSequence = sequence;
    HostFile& file = uploads_[incoming_.name];
    file.content = std::move(incoming_.content);
    // Complete only with no damage and the header's size: a header of 26 with 25 bytes arrived
    // fails.
    file.complete = !incoming_.damaged && file.content.size() == incoming_.size;
    if (!file.complete) file.failure = "incomplete";
    std::string status = file.complete ? " " : kIncomplete;
    // The answer is kept so that a repeated end of file gets the same status.
    incoming_.lastAnswer.assign(status.begin(), status.end());
    answer(sequenceCharacter, status);
}

// --- sending a file the client asked for

void HostTransfer::request(std::uint8_t sequenceCharacter, const Bytes& plainName) {
    std::string name = textOf(plainName);
    auto found = offered_.find(name);
    // An unknown name is recorded as a failed download and answered with kNotOffered.
    if (found == offered_.end()) {
        downloads_[name].failure = "not offered";
        answer(sequenceCharacter, kNotOffered);
        return;
    }
    // The acceptance answer goes out before the header, and the header starts at sequence 0.
    answer(sequenceCharacter, " ");
    downloads_[name] = SendOutcome{};
    // The content is copied, so a later offer under the same name does not change a send in
    // progress.
    offeredContent_ = found->second;
    auto announced = announced_.find(name);
    offeredSize_ = announced != announced_.end() ? announced->second : static_cast<std::uint32_t>(offeredContent_.size());
    outgoing_.name = name;
    outgoing_.stage = Stage::Header;
    sendSequence_ = 0;
    char size[16];
    // Eight hex digits: 300 bytes gives "[0000012C]".
    std::snprintf(size, sizeof size, "[%08X]", static_cast<unsigned>(offeredSize_));
    std::string header = name + size;
    sendAwaited(dataPacket(0, 1, std::span(reinterpret_cast<const std::uint8_t*>(header.data()), header.size())));
}

void HostTransfer::answerFromClient(const Bytes& packet) {
    // Only an answer carrying the awaited packet's sequence character counts; others are ignored.
    if (outgoing_.stage == Stage::Over || packet.size() < 10 || outgoing_.awaited.size() < 2 ||
        packet[1] != outgoing_.awaited[1])
        return;
    // A status other than a blank at byte 9 ends the download with that text, cut at the first
    // NUL.
    if (packet[9] != ' ') {
        std::string text = textOf(std::span(packet).subspan(9));
        downloads_[outgoing_.name].failure = text.substr(0, text.find('\0'));
        outgoing_.stage = Stage::Over;
        return;
    }
    switch (outgoing_.stage) {
    // Once the header is accepted data starts. Once the end of file is accepted, the end-of-batch
    // packet (subtype 4) is awaited next.
    case Stage::Header: sendFileData(); break;
    case Stage::EndOfFile:
        outgoing_.stage = Stage::EndOfBatch;
        sendSequence_ = nextSequence(sendSequence_);
        sendAwaited(dataPacket(sendSequence_, 4, {}));
        break;
    case Stage::EndOfBatch:
        downloads_[outgoing_.name].done = true;
        outgoing_.stage = Stage::Over;
        break;
    default: break;
    }
}

void HostTransfer::sendFileData() {
    outgoing_.stage = Stage::Data;
    outgoing_.dataAt = 0;
    moreFileData();
}

// With 40000 bytes there are 40 chunks, 39 of 1024 and one of 64. The first call makes 16,
// streamFileData makes 16 and then 8, and that last call also sends the end of file. Empty content
// goes straight to the end of file.
void HostTransfer::moreFileData() {
    // Data packets are never answered: they go one after the other, a few
    // at a time, so that the client reads the first while later ones are made.
    for (std::size_t made = 0; made < kPacketsAtOnce && outgoing_.dataAt < offeredContent_.size(); ++made) {
        sendSequence_ = nextSequence(sendSequence_);
        std::size_t length = std::min(kChunk, offeredContent_.size() - outgoing_.dataAt);
        sendPacket(dataPacket(sendSequence_, 2, std::span(offeredContent_).subspan(outgoing_.dataAt, length)));
        outgoing_.dataAt += length;
    }
    if (outgoing_.dataAt < offeredContent_.size()) return;
    outgoing_.stage = Stage::EndOfFile;
    sendSequence_ = nextSequence(sendSequence_);
    sendAwaited(dataPacket(sendSequence_, 3, {}));
}

void HostTransfer::sendAwaited(Bytes packet) {
    outgoing_.awaited = std::move(packet);
    // Retries restart for each new awaited packet, and its clock starts now.
    outgoing_.retries = 0;
    outgoing_.sentAt = Clock::now();
    sendPacket(outgoing_.awaited);
}

// --- packets

Bytes HostTransfer::hostPacket(char type, std::uint8_t sequenceCharacter, std::uint8_t nine,
                               std::span<const std::uint8_t> rest) {
    // Type, sequence, origin, six spaces, byte 9, then the rest.
    Bytes packet(kPacketHead + rest.size(), ' ');
    packet[0] = static_cast<std::uint8_t>(type);
    packet[1] = sequenceCharacter;
    packet[2] = kHostOrigin;
    packet[kPacketHead - 1] = nine;
    std::copy(rest.begin(), rest.end(), packet.begin() + kPacketHead);
    return packet;
}

Bytes HostTransfer::dataPacket(int sequence, int subtype, std::span<const std::uint8_t> plain) {
    Bytes encoded;
    transfer::encodeData(options_.level, plain, encoded);
    // Sequence 5 and subtype 2 travel as bytes 37 and 34.
    return hostPacket('D', static_cast<std::uint8_t>(sequence + 32), static_cast<std::uint8_t>(subtype + 32), encoded);
}

void HostTransfer::answer(std::uint8_t sequenceCharacter, std::string_view status) {
    // status must not be empty: its first character becomes byte 9 and the rest follows the head.
    Bytes rest(status.begin() + 1, status.end());
    sendPacket(hostPacket('A', sequenceCharacter, static_cast<std::uint8_t>(status.front()), rest));
}

void HostTransfer::sendPacket(const Bytes& packet) {
    // A dropped awaited packet is resent later by idle(); a dropped unawaited packet is lost.
    if (dropped()) return;
    // On the wire, a packet is the packet selector, its escaped bytes and a CR.
    Bytes wire = HostOutput().select(kSelectPackets).data(packet).raw('\r').bytes();
    outbox_.push_back(wire);
    if (repeated()) outbox_.push_back(std::move(wire));
}

bool HostTransfer::dropped() {
    ++packetCount_;
    // With dropEvery 5, the 5th, 10th and later multiples of 5 are dropped, counting both
    // directions; 0 turns dropping off.
    if (options_.dropEvery == 0 || packetCount_ % options_.dropEvery != 0) return false;
    ++droppedCount_;
    return true;
}

bool HostTransfer::repeated() const {
    // Reads the counter without advancing it, so it applies to the packet just counted by
    // dropped(). A dropped packet is never also repeated, since both callers stop at the drop.
    return options_.repeatEvery != 0 && packetCount_ % options_.repeatEvery == 0;
}

}  // namespace kov::kovhost
