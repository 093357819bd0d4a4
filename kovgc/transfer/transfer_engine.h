// The transfer engine: uploads (PC to host, wildcard batches included) and
// downloads (host to PC) over the packet protocol, with sequence numbers,
// answers, retries and reply time-outs. It does no file or window work; it
// calls TransferServices, hands packets to a PacketPort and reads the time
// from a TransferClock. GUI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kovgc/transfer/transfer_packets.h"
#include "kovgc/transfer/transfer_services.h"

namespace kov::transfer {

enum class EngineState : std::uint8_t {
    Idle = 0,
    Sending = 1,         // a file's header or data going up
    EndOfFileSent = 3,   // waiting for the host to take the end of file
    Receiving = 5,
    Failed = 8,
};

// Why an upload did not start.
enum class SendRefusal : std::uint8_t { None, NotFound, CannotOpen, TooLarge };

// An unanswered packet is sent again this often; the next failure ends the transfer.
inline constexpr unsigned kRetryLimit = 10;
// Seconds without an answer, after the reply deadline or the host's last
// screen or printer byte, whichever is later.
inline constexpr double kReplyTimeout = 10.0;
// The reply deadline grows by one second for every this many packet bytes.
inline constexpr double kBytesPerSecond = 960.0;
// Files this large do not fit the header's 8 hexadecimal digits.
inline constexpr std::uint64_t kLargestFile = 0xFFFFFFFFull;

class TransferEngine {
public:
    TransferEngine(TransferServices& services, PacketPort& port, const TransferClock& clock);

    // --- operations
    // Asks the host for a file (or pattern); the engine then receives.
    void requestFile(std::string_view name, bool menuStarted);
    // Starts uploading what the host named (wildcards make a batch),
    // announced under `hostName` when given, else under the name as the
    // host wrote it (a batch's files under their own names).
    SendRefusal sendFile(std::string_view requested, std::optional<std::string_view> hostName, bool menuStarted);
    // Starts uploading the one file the user chose: its name is taken as it
    // stands, never as a pattern.
    SendRefusal sendChosenFile(std::string_view path);
    // The answer to a host command line, which carries no sequence: 0
    // accepted, 1 done, else an error code (which also ends the transfer).
    void acknowledge(Status code);
    // A message packet; the host does not answer it.
    void message(std::string_view text);
    // A host's request refused with this message, which the user sees too.
    void refuse(std::string_view text);

    // --- events
    void packetArrived(std::span<const std::uint8_t> line);
    // The sender has taken the whole of a data packet: the host never answers those.
    void selfAcknowledged();
    // The reply time-out check, every tick.
    void tick();
    // Screen or printer bytes came from the host: it is alive.
    void hostOutputSeen();
    // Channel 6: the host set the encoding level.
    void setEncodingLevel(int level) { level_ = level; }

    // --- state
    EngineState state() const { return state_; }
    int sequence() const { return sequence_; }
    unsigned retryCount() const { return retries_; }
    bool awaitingAnswer() const { return awaiting_; }
    std::optional<double> replyDeadline() const { return deadline_; }
    int encodingLevel() const { return level_; }
    const std::string& statusText() const { return statusText_; }

private:
    // Incoming packets by type.
    void answerArrived(const HostPacket& packet);
    void dataArrived(const HostPacket& packet);
    void refusalArrived(const HostPacket& packet);
    // Incoming "D" by subtype, after decoding.
    void hostRequest(const HostPacket& packet);
    void hostHeader(const HostPacket& packet);
    void hostFileData(const HostPacket& packet);
    void hostEndOfFile(const HostPacket& packet);
    void hostAbort(const HostPacket& packet);

    // The host took what was sent (an answer " ", or a data packet gone out).
    void accepted();
    void sendNextChunk();
    void nextFileOfBatch();
    void endBatch();
    // Opens `path` and sends its header with `announced` as the name; the
    // refusal when it cannot.
    SendRefusal startFile(const std::string& path, std::string_view announced, NamedBy namedBy);
    void abortUpload(std::string_view why);

    void queueData(Subtype subtype, std::span<const std::uint8_t> plain);
    void answer(std::uint8_t sequenceCharacter, Status code);
    void transmit(std::vector<std::uint8_t> packet, bool needsAnswer, bool selfAcknowledge);
    void stopDeadline();
    void retry();
    void fail(std::string_view text, TransferKind kind);
    void setStatusText(std::string_view text);
    void closeFile();
    std::uint8_t currentSequenceCharacter() const { return sequenceCharacter(sequence_); }

    TransferServices& services_;
    PacketPort& port_;
    const TransferClock& clock_;
    PacketBuilder builder_;

    EngineState state_ = EngineState::Idle;
    int sequence_ = 0;
    bool awaiting_ = false;
    unsigned retries_ = 0;
    std::optional<double> deadline_;
    std::optional<double> lastHostOutput_;
    int level_ = 0;
    std::string statusText_;

    // The last packet sent that the host answers, for retries.
    std::vector<std::uint8_t> lastPacket_;
    bool lastNeedsAnswer_ = false;
    bool lastSelfAcknowledge_ = false;

    // The files of a host's wildcard batch follow the first.
    bool batch_ = false;

    // A download write failed: its end of file is answered with this.
    Status downloadError_ = kSuccess;
    // The download's name and size as its header gave them, the bytes
    // taken, and whether a data packet went missing on the way.
    std::string downloadName_;
    std::uint64_t announcedSize_ = 0;
    std::uint64_t receivedBytes_ = 0;
    bool packetLost_ = false;

    std::vector<std::uint8_t> decoded_;
    std::vector<std::uint8_t> encoded_;
};

}  // namespace kov::transfer
