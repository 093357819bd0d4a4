/*
 * Runs the packet protocol's state machine for uploads and downloads. queueData numbers and
 * encodes data packets. transmit hands them to the port, sets a reply deadline for packets the
 * host must answer, and keeps the last answered or self-acknowledged packet so retry can send it
 * again. An upload moves on when something is accepted: an answer, or the port's
 * self-acknowledgement, leads through accepted to the next chunk, then the end of file and, in a
 * batch, the next matching file. A download creates its file on the header, writes each data
 * packet unanswered, and answers at its end of file.
 */
#include "kovgc/transfer/transfer_engine.h"

#include <algorithm>
#include <array>

#include "common/messages.h"
#include "kovgc/transfer/data_encoding.h"

namespace kov::transfer {

namespace {

std::string_view asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// An answer's or message's text ends at a zero byte, if it has one.
std::string_view textUpToZero(std::span<const std::uint8_t> bytes) {
    std::string_view text = asText(bytes);
    // With no zero byte, find returns npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

// The name an upload is announced under: a single file's as the host wrote
// it (its command line upper-cased), a batch's files under their own.
std::string_view announcedName(std::string_view requested, std::string_view found) {
    return lastPathComponent(isBatchName(requested) ? found : requested);
}

// kSequenceWrap is the last number used; the one after it is 0.
int nextSequence(int sequence) { return sequence >= kSequenceWrap ? 0 : sequence + 1; }

// Names go as they stand when decoding leaves them so, which suits a host
// that reads them plainly as well as one that decodes them.
bool decodesAsItself(std::span<const std::uint8_t> text) {
    // A control byte, a byte at or above 0x7F, or any of the five listed punctuation characters
    // sends the name through encodeData instead.
    for (std::uint8_t c : text)
        if (c < 0x20 || c >= 0x7F || c == '!' || c == '%' || c == '@' || c == '`' || c == '^') return false;
    return true;
}

}  // namespace

TransferEngine::TransferEngine(TransferServices& services, PacketPort& port, const TransferClock& clock)
    : services_(services), port_(port), clock_(clock) {}

// --- operations

void TransferEngine::requestFile(std::string_view name, bool menuStarted) {
    services_.beginTransfer(menuStarted);
    // queueData restarts the numbering at 0 for a request.
    queueData(Subtype::Request, std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    state_ = EngineState::Receiving;
}

SendRefusal TransferEngine::sendFile(std::string_view requested, std::optional<std::string_view> hostName,
                                     bool menuStarted) {
    std::string found;
    // The pattern is looked up before beginTransfer, so a name with no match leaves the menu flag
    // and the engine state as they were.
    if (services_.findFirst(requested, found) != kSuccess) return SendRefusal::NotFound;
    services_.beginTransfer(menuStarted);
    batch_ = isBatchName(requested);
    return startFile(found, hostName ? *hostName : announcedName(requested, found), NamedBy::Host);
}

SendRefusal TransferEngine::sendChosenFile(std::string_view path) {
    services_.beginTransfer(true);
    batch_ = false;
    const std::string file(path);
    // With no '/', find_last_of gives npos, and npos + 1 wraps to 0, so a bare name is announced
    // whole.
    return startFile(file, path.substr(path.find_last_of('/') + 1), NamedBy::User);
}

void TransferEngine::acknowledge(Status code) {
    // The answer goes out whatever the code; only codes other than success and host-command-done
    // also set the status text and fail the transfer.
    answer(kNoSequence, code);
    if (code != kSuccess && code != kHostCommandDone) {
        setStatusText(formatMessage(ownMessages(), systemMessages(), code));
        state_ = EngineState::Failed;
    }
}

void TransferEngine::message(std::string_view text) { transmit(builder_.message(text), false, false); }

void TransferEngine::refuse(std::string_view text) {
    message(text);
    setStatusText(text);
}

// --- events

void TransferEngine::packetArrived(std::span<const std::uint8_t> line) {
    std::optional<HostPacket> packet = readHostPacket(line);
    if (!packet) {
        // Too short to be read: a "D" is refused so that the host sends it again.
        if (!line.empty() && line[0] == static_cast<std::uint8_t>(PacketType::Data))
            transmit(builder_.refusal(line.size() > 1 ? line[1] : kNoSequence), false, false);
        return;
    }
    if (packet->origin & kOriginEchoBit) return;  // our own packet, echoed
    switch (packet->type) {
    case PacketType::Answer: answerArrived(*packet); break;
    case PacketType::Data: dataArrived(*packet); break;
    case PacketType::Refusal: refusalArrived(*packet); break;
    case PacketType::Message:
        // A message from the host always ends the transfer, and its text becomes the status text.
        setStatusText(textUpToZero(packet->body));
        state_ = EngineState::Failed;
        break;
    }
}

void TransferEngine::selfAcknowledged() {
    // The port reports a data packet fully sent. This matters only while Sending, since queueData
    // makes only FileData packets self-acknowledging.
    if (state_ == EngineState::Sending) accepted();
}

void TransferEngine::tick() {
    if (!deadline_) return;
    // Worked example: deadline 100.5 and no host output means a retry at 110.5; host output seen
    // at 105 moves the retry to 115.
    double from = std::max(*deadline_, lastHostOutput_.value_or(*deadline_));
    if (clock_.seconds() - from >= kReplyTimeout) retry();
}

void TransferEngine::hostOutputSeen() { lastHostOutput_ = clock_.seconds(); }

// --- answers and refusals

void TransferEngine::answerArrived(const HostPacket& packet) {
    // An answer with an empty body counts as accepted.
    std::uint8_t status = packet.body.empty() ? kAccepted : packet.body[0];
    if (status == kHostFinished) {
        // The host is done: nothing is awaited any more, and a file left open
        // would keep the progress title up.
        stopDeadline();
        awaiting_ = false;
        closeFile();
        state_ = EngineState::Idle;
        return;
    }
    // Any answer except finished resets the retry count, even one for another sequence that is
    // then ignored below.
    retries_ = 0;
    // Only an answer carrying the sequence of the packet that awaits one counts; late answers to
    // earlier packets are dropped.
    if (!awaiting_ || packet.sequenceCharacter != currentSequenceCharacter()) return;
    stopDeadline();
    awaiting_ = false;
    if (status != kAccepted) {
        std::string_view text = textUpToZero(packet.body);
        closeFile();
        services_.showMessage(text);
        setStatusText(text);
        state_ = EngineState::Failed;
        services_.status(TransferKind::Failed);
        return;
    }
    accepted();
}

void TransferEngine::refusalArrived(const HostPacket& packet) {
    // A refusal causes an immediate resend only when it names byte 1 of the last kept packet, its
    // sequence character.
    if (lastPacket_.size() < 2 || packet.sequenceCharacter != lastPacket_[1]) return;
    stopDeadline();
    awaiting_ = false;
    retry();
}

void TransferEngine::accepted() {
    switch (state_) {
    case EngineState::Sending: sendNextChunk(); break;
    // The host took the end of file, so the batch goes on or ends.
    case EngineState::EndOfFileSent: nextFileOfBatch(); break;
    default: break;
    }
}

// --- upload

void TransferEngine::sendNextChunk() {
    std::array<std::uint8_t, kFileDataChunk> chunk;
    std::size_t count = 0;
    Status result = services_.read(chunk, count);
    if (result == kSuccess && count > 0) {
        // std::min keeps the span inside the array even if read reported more than the chunk
        // holds.
        queueData(Subtype::FileData, std::span(chunk.data(), std::min(count, chunk.size())));
        return;
    }
    if (result != kSuccess && result != kEndOfFile) {
        // A failed read is no end of file: the host must not keep a short file.
        abortUpload(text::kUnableToRead);
        return;
    }
    // Reached on end of file, or on success with zero bytes: the file closes before the
    // end-of-file packet, which does need an answer.
    closeFile();
    state_ = EngineState::EndOfFileSent;
    queueData(Subtype::EndOfFile, {});
}

void TransferEngine::nextFileOfBatch() {
    std::string path;
    // Too-large files are skipped and the search goes on; a file that cannot be opened ends the
    // batch. A single file (batch_ false) goes straight to endBatch.
    while (batch_ && services_.findNext(path) == kSuccess) {
        closeFile();
        SendRefusal refusal = startFile(path, lastPathComponent(path), NamedBy::Host);
        if (refusal == SendRefusal::None) return;
        if (refusal != SendRefusal::TooLarge) break;
    }
    endBatch();
}

void TransferEngine::endBatch() {
    closeFile();
    state_ = EngineState::Idle;
    queueData(Subtype::EndOfBatch, {});
    services_.finished();
}

SendRefusal TransferEngine::startFile(const std::string& path, std::string_view name, NamedBy namedBy) {
    std::uint64_t size = 0;
    if (services_.openForReading(path, size, namedBy) != kSuccess) return SendRefusal::CannotOpen;
    // Files of 4,294,967,296 bytes or more are closed and refused before anything is sent.
    if (size > kLargestFile) {
        services_.close();
        services_.showMessage(text::kTooLarge);
        return SendRefusal::TooLarge;
    }
    services_.startProgress(name, size, Direction::Upload);
    std::vector<std::uint8_t> header = headerText(name, size);
    // state_ is set before queueData, so the header's answer, which arrives through accepted,
    // sends the first chunk.
    state_ = EngineState::Sending;
    queueData(Subtype::Header, header);
    return SendRefusal::None;
}

void TransferEngine::abortUpload(std::string_view why) {
    closeFile();
    services_.showMessage(why);
    fail(why, TransferKind::Aborted);
    // The abort packet is queued after fail, and like every non-FileData packet it waits for an
    // answer.
    queueData(Subtype::Abort, {});
}

// --- download and host requests

void TransferEngine::dataArrived(const HostPacket& packet) {
    // A packet bearing the sequence just handled is a repeat: it is answered again and not
    // processed twice.
    if (packet.sequenceCharacter != kNoSequence && packet.sequenceCharacter == currentSequenceCharacter()) {
        answer(packet.sequenceCharacter, kSuccess);  // a repeat: taken already
        return;
    }
    if (decodeData(level_, packet.body, decoded_) != kSuccess) {
        transmit(builder_.refusal(packet.sequenceCharacter), false, false);
        return;
    }
    const int sequence = packet.sequenceCharacter - kSequenceBias;
    // Data packets are never answered: a lost one shows only as a gap in the
    // sequence of what follows it.
    const auto subtype = static_cast<Subtype>(packet.subtype);
    // After a header numbered 0, the first data packet must be 1. If 1 is lost and 2 arrives,
    // packetLost_ is set and the end of file is answered kDownloadIncomplete.
    if ((subtype == Subtype::FileData || subtype == Subtype::EndOfFile) && sequence != nextSequence(sequence_))
        packetLost_ = true;
    sequence_ = sequence;
    switch (subtype) {
    case Subtype::Request: hostRequest(packet); break;
    case Subtype::Header: hostHeader(packet); break;
    case Subtype::FileData: hostFileData(packet); break;
    case Subtype::EndOfFile: hostEndOfFile(packet); break;
    case Subtype::EndOfBatch:
        answer(packet.sequenceCharacter, kSuccess);
        state_ = EngineState::Idle;
        services_.finished();
        break;
    case Subtype::Note: answer(packet.sequenceCharacter, kSuccess); break;
    case Subtype::Abort: hostAbort(packet); break;
    default: transmit(builder_.refusal(packet.sequenceCharacter), false, false); break;
    }
}

void TransferEngine::hostRequest(const HostPacket& packet) {
    std::string path;
    const std::string requested(asText(decoded_));
    Status found = services_.findFirst(requested, path);
    if (found != kSuccess) {
        // A failed lookup is answered with findFirst's own status.
        answer(packet.sequenceCharacter, found);
        return;
    }
    services_.beginTransfer(false);
    batch_ = isBatchName(requested);
    switch (startFile(path, announcedName(requested, path), NamedBy::Host)) {
    case SendRefusal::None: services_.status(TransferKind::InProgress); break;
    case SendRefusal::TooLarge:
        answer(packet.sequenceCharacter, kFileTooLarge);
        setStatusText(formatMessage(ownMessages(), kFileTooLarge));
        break;
    default: answer(packet.sequenceCharacter, kFileNotFound); break;
    }
}

void TransferEngine::hostHeader(const HostPacket& packet) {
    closeFile();
    // Per-file download state starts afresh with each header.
    downloadError_ = kSuccess;
    packetLost_ = false;
    receivedBytes_ = 0;
    // The header answers a request of ours, whether or not an answer came first.
    if (state_ == EngineState::Receiving && awaiting_) {
        stopDeadline();
        awaiting_ = false;
    }
    std::optional<FileHeader> header = parseHeaderText(decoded_);
    // A header that does not parse is treated as a failed create.
    Status created = header ? services_.create(header->name, header->size) : kCreateFailed;
    if (created != kSuccess) {
        services_.showMessage(text::kUnableToCreate);
        setStatusText(text::kUnableToCreate);
        state_ = EngineState::Failed;
        answer(packet.sequenceCharacter, created);
        return;
    }
    downloadName_.assign(header->name);
    announcedSize_ = header->size;
    state_ = EngineState::Receiving;
    services_.status(TransferKind::InProgress);
    answer(packet.sequenceCharacter, kSuccess);
}

void TransferEngine::hostFileData(const HostPacket& packet) {
    if (!services_.fileOpen()) {
        // With no file open, the stored write error or else kNoFileOpen is answered; this is the
        // only case where a data packet gets an answer.
        answer(packet.sequenceCharacter, downloadError_ != kSuccess ? downloadError_ : kNoFileOpen);
        return;
    }
    Status written = services_.write(decoded_);
    // Bytes are counted even when the write fails, but that download then ends with the stored
    // error.
    receivedBytes_ += decoded_.size();
    if (written == kSuccess) return;
    downloadError_ = written;
    closeFile();
    setStatusText(text::kUnableToWrite);
    services_.status(TransferKind::Failed);
}

void TransferEngine::hostEndOfFile(const HostPacket& packet) {
    Status result;
    // Checked in order: no open file, then a lost packet, then only a clean stream reaches
    // completeDownload.
    if (!services_.fileOpen()) result = downloadError_ != kSuccess ? downloadError_ : kNoFileOpen;
    else if (packetLost_) result = kDownloadIncomplete;
    else result = services_.completeDownload();
    // A lost packet leaves nothing under the file's name.
    if (services_.fileOpen()) services_.close();
    // The progress title is cleared whether or not the file was completed.
    services_.clearProgress();
    downloadError_ = kSuccess;
    packetLost_ = false;
    answer(packet.sequenceCharacter, result);
    if (result != kSuccess) {
        setStatusText(formatMessage(ownMessages(), systemMessages(), result));
        state_ = EngineState::Failed;
        services_.status(TransferKind::Failed);
        return;
    }
    // Record and text files may hold more or fewer bytes than the host
    // announced: the file ended properly and is kept, and the user is told.
    if (receivedBytes_ != announcedSize_)
        setStatusText(text::sizeDiffered(downloadName_, receivedBytes_, announcedSize_));
}

void TransferEngine::hostAbort(const HostPacket& packet) {
    stopDeadline();
    awaiting_ = false;
    closeFile();
    fail(text::kTransferAborted, TransferKind::Aborted);
    // The host's abort is answered as accepted after this side has failed the transfer.
    answer(packet.sequenceCharacter, kSuccess);
}

// --- sending

void TransferEngine::queueData(Subtype subtype, std::span<const std::uint8_t> plain) {
    bool names = subtype == Subtype::Request || subtype == Subtype::Header;
    // Requests and headers restart the numbering at 0; every other subtype steps by one and wraps
    // after kSequenceWrap.
    if (names) sequence_ = 0;
    else if (++sequence_ > kSequenceWrap) sequence_ = 0;
    encoded_.clear();
    // A request or header name that would decode as itself goes out unencoded.
    if (names && decodesAsItself(plain)) encoded_.assign(plain.begin(), plain.end());
    else if (encodeData(level_, plain, encoded_) != kSuccess) encoded_.clear();  // cannot happen within a chunk
    bool isFileData = subtype == Subtype::FileData;
    // FileData packets are not answered but are self-acknowledged by the port; every other data
    // packet waits for an answer.
    transmit(builder_.data(sequence_, subtype, encoded_), !isFileData, isFileData);
}

void TransferEngine::answer(std::uint8_t sequenceCharacter, Status code) {
    transmit(builder_.answer(sequenceCharacter, code), false, false);
}

void TransferEngine::transmit(std::vector<std::uint8_t> packet, bool needsAnswer, bool selfAcknowledge) {
    if (needsAnswer) {
        awaiting_ = true;
        // A 480-byte packet sent at t = 100 s has its deadline at 100.5 s; tick then allows
        // kReplyTimeout more.
        deadline_ = clock_.seconds() + static_cast<double>(packet.size()) / kBytesPerSecond;
    }
    // Answers, refusals and messages are never kept, so a retry resends the last data packet and
    // never an answer.
    if (needsAnswer || selfAcknowledge) {
        lastPacket_ = packet;
        lastNeedsAnswer_ = needsAnswer;
        lastSelfAcknowledge_ = selfAcknowledge;
    }
    port_.transmit(packet, selfAcknowledge);
}

void TransferEngine::stopDeadline() { deadline_.reset(); }

void TransferEngine::retry() {
    stopDeadline();
    // There are up to kRetryLimit resends; the next call takes retries_ to 11 and fails the
    // transfer.
    if (++retries_ <= kRetryLimit && !lastPacket_.empty()) {
        std::vector<std::uint8_t> again = lastPacket_;
        transmit(std::move(again), lastNeedsAnswer_, lastSelfAcknowledge_);
        return;
    }
    // After giving up, the numbering and the retry count start again from zero.
    sequence_ = 0;
    closeFile();
    awaiting_ = false;
    retries_ = 0;
    fail(text::kRetryCountExceeded, TransferKind::Failed);
}

void TransferEngine::fail(std::string_view text, TransferKind kind) {
    // fail clears the title before setting the status text.
    services_.clearProgress();
    services_.status(kind);
    setStatusText(text);
    state_ = EngineState::Failed;
}

void TransferEngine::setStatusText(std::string_view text) {
    statusText_.assign(text);
    // The window is told the engine's stored copy of the status text.
    services_.statusTextChanged(statusText_);
}

void TransferEngine::closeFile() {
    // With no file open, nothing is closed and the progress title is left as it is.
    if (!services_.fileOpen()) return;
    services_.close();
    services_.clearProgress();
}

}  // namespace kov::transfer
