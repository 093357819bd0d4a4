// The 500 channels of one connection. A channel holds an open host file,
// its place in the server's share table, its byte-range locks and the
// channel's current position; an empty slot holds nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/posix_io.h"
#include "common/share_table.h"
#include "common/status.h"
#include "kovhub/files/range_lock_table.h"

namespace kov::hub {

inline constexpr std::size_t kChannelCount = 500;

struct Channel {
    // Declared before the file so that the file is closed before its share
    // is given back: no other open can slip in while this one still holds it.
    ShareTable::Lease share;
    RangeLockTable::Holder locks;
    UniqueFd file;
    // The file's key in the share table and the mode it holds there, so that
    // a new open on this channel can stand in for it and give it back.
    FileIdentity identity;
    ShareMode shareMode = ShareMode::Shared;
    std::string hostPath;
    // Kept wider than the node's 32-bit position so that a channel may go on
    // past 4 GiB with "continue where the last transfer left off".
    std::uint64_t position = 0;
    bool readable = false;
    bool writable = false;
};

class ChannelTable {
public:
    // kInvalidChannel for a number outside 0..499, else 0.
    static Status checkNumber(std::uint32_t number);

    // The open channel `number`; kInvalidChannel or kChannelNotOpen otherwise.
    Status find(std::uint32_t number, Channel*& channel);

    // Closes whatever the slot holds (a failure to close is ignored).
    void closeIfOpen(std::uint32_t number);
    // The slot's channel (the number must be valid); the slot is then empty.
    std::unique_ptr<Channel> take(std::uint32_t number);
    // Stores an open channel in an empty slot.
    void install(std::uint32_t number, std::unique_ptr<Channel> channel);

    void closeAll();
    std::size_t openCount() const;

private:
    std::array<std::unique_ptr<Channel>, kChannelCount> slots_;
};

}  // namespace kov::hub
