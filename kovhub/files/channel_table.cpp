/*
 * Holds a connection's open channels as owning slots indexed by channel number. An empty slot is a
 * closed channel, and resetting a slot's pointer closes its channel.
 */
#include "kovhub/files/channel_table.h"

#include "common/file_status.h"

namespace kov::hub {

Status ChannelTable::checkNumber(std::uint32_t number) {
    return number < kChannelCount ? kSuccess : file_status::kInvalidChannel;
}

Status ChannelTable::find(std::uint32_t number, Channel*& channel) {
    // Cleared first so that a failing caller never keeps a pointer from an earlier lookup.
    channel = nullptr;
    if (Status status = checkNumber(number)) return status;
    channel = slots_[number].get();
    return channel != nullptr ? kSuccess : file_status::kChannelNotOpen;
}

void ChannelTable::closeIfOpen(std::uint32_t number) {
    if (number < kChannelCount) slots_[number].reset();
}

// at() throws for a number out of range, so callers check the number first. The slot is left empty
// afterwards.
std::unique_ptr<Channel> ChannelTable::take(std::uint32_t number) { return std::move(slots_.at(number)); }

void ChannelTable::install(std::uint32_t number, std::unique_ptr<Channel> channel) {
    slots_.at(number) = std::move(channel);
}

void ChannelTable::closeAll() {
    for (auto& slot : slots_) slot.reset();
}

std::size_t ChannelTable::openCount() const {
    std::size_t count = 0;
    for (const auto& slot : slots_) count += slot != nullptr;
    return count;
}

}  // namespace kov::hub
