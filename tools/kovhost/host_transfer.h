// The host's side of the file-transfer protocol, for the scripted host: it
// follows the client's packets on the host's thread, takes files the client
// uploads, sends the files the client asks for, answers, and sends again
// what goes unanswered. A switch drops or repeats every n-th packet, in
// either direction, to try the client's recovery.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kovhost/host_link.h"
#include "tools/kovhost/scripted_host.h"

namespace kov::kovhost {

struct TransferOptions {
    int level = 0;                   // the encoding level the host sets and uses
    unsigned dropEvery = 0;          // every n-th packet is lost (0: none)
    unsigned repeatEvery = 0;        // every n-th packet comes twice (0: none)
    std::chrono::milliseconds retryAfter{1000};
    unsigned retryLimit = 10;
};

// A file as the host took it from the client.
struct HostFile {
    Bytes content;
    bool complete = false;   // its end of file came with every byte of its size
    std::string failure;     // why not, when it ended otherwise
};

// How a file the host sent ended.
struct SendOutcome {
    bool done = false;       // the client took the end of the batch
    std::string failure;
};

class HostTransfer final : public HostListener {
public:
    HostTransfer(ScriptedHost& host, TransferOptions options);

    // Sends the encoding level on channel 6.
    void announceLevel();
    // Uses `level` from now on and sends it.
    void announceLevel(int level);
    // A file the client may ask for; its header announces `announcedSize`
    // when given (record and text files may differ from their byte count).
    void offer(const std::string& name, Bytes content, std::optional<std::uint32_t> announcedSize = {});
    // Asks the client for a file by a request packet (the client uploads it).
    void ask(std::string_view name);
    // A host command line on channel 5.
    void command(std::string_view line);

    // Waits until an upload of `name` ended, or a download of it did.
    bool waitForUpload(const std::string& name, std::chrono::milliseconds limit);
    bool waitForDownload(const std::string& name, std::chrono::milliseconds limit);
    std::optional<HostFile> uploaded(const std::string& name) const;
    std::optional<SendOutcome> downloaded(const std::string& name) const;
    // "X" packets from the client.
    std::vector<std::string> messages() const;
    // Every "A" packet from the client, whole.
    std::vector<Bytes> answers() const;
    unsigned packetsDropped() const;
    // Link bytes the host has sent so far.
    std::size_t bytesSent() const;

    // HostListener, on the host's thread.
    void clientBytes(std::span<const std::uint8_t> bytes) override;
    void idle() override;

private:
    enum class Stage { Header, Data, EndOfFile, EndOfBatch, Over };

    // The file being sent to the client.
    struct Outgoing {
        std::string name;
        Stage stage = Stage::Over;
        Bytes awaited;  // the packet waiting for its answer
        std::size_t dataAt = 0;  // the file's next byte to send
        unsigned retries = 0;
        std::chrono::steady_clock::time_point sentAt;
    };
    // The file being taken from the client.
    struct Incoming {
        std::string name;
        std::uint32_t size = 0;
        int lastSequence = 0;
        bool damaged = false;
        bool open = false;
        Bytes content;
        Bytes lastAnswer;  // the end of file's, for a repeat
        int endSequence = -1;
    };

    void packetFromClient(const Bytes& packet);
    void dataFromClient(const Bytes& packet);
    void answerFromClient(const Bytes& packet);
    void request(std::uint8_t sequenceCharacter, const Bytes& name);
    void endOfFile(std::uint8_t sequenceCharacter);
    void sendFileData();
    // The next few data packets of the file, then its end of file.
    void moreFileData();
    // Sends the file's data packets, outside the lock, until its end of file.
    void streamFileData();
    void sendAwaited(Bytes packet);

    Bytes hostPacket(char type, std::uint8_t sequenceCharacter, std::uint8_t nine, std::span<const std::uint8_t> rest);
    Bytes dataPacket(int sequence, int subtype, std::span<const std::uint8_t> plain);
    void answer(std::uint8_t sequenceCharacter, std::string_view status);
    void sendPacket(const Bytes& packet);
    // Sends what the handlers made, outside the lock.
    void flush(const std::vector<Bytes>& outbox);
    // Counts a packet and tells whether the switch drops it / repeats it.
    bool dropped();
    bool repeated() const;

    ScriptedHost& host_;
    TransferOptions options_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Bytes> offered_;
    std::map<std::string, std::uint32_t> announced_;
    std::map<std::string, HostFile> uploads_;
    std::map<std::string, SendOutcome> downloads_;
    std::vector<std::string> messages_;
    std::vector<Bytes> answers_;
    unsigned packetCount_ = 0;
    unsigned droppedCount_ = 0;
    std::size_t bytesSent_ = 0;

    // Host thread only.
    bool inPackets_ = false;
    Bytes line_;
    Outgoing outgoing_;
    Incoming incoming_;
    Bytes offeredContent_;
    std::uint32_t offeredSize_ = 0;
    int sendSequence_ = 0;
    std::vector<Bytes> outbox_;  // wire bytes sent once the lock is given back
};

}  // namespace kov::kovhost
