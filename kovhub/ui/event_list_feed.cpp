#include "kovhub/ui/event_list_feed.h"

#include <algorithm>

#include "kovhub/log/configuration.h"

namespace kov::hub {

EventListChange planEventListChange(std::size_t rowsNow, const EventListBatch& batch) {
    EventListChange change;
    change.removeFromStart = std::min(batch.dropped, rowsNow);
    change.firstNewLine = std::min(batch.dropped - change.removeFromStart, batch.lines.size());
    return change;
}

void EventListFeed::lineAdded(std::string_view line, std::size_t dropped) {
    bool wake = false;
    {
        std::lock_guard lock(lock_);
        lines_.emplace_back(line);
        dropped_ += dropped;
        // The history never holds more than the largest capacity, so when the
        // user-interface thread falls that far behind, the oldest queued line
        // is one the history has dropped already: it goes now, and one drop
        // goes with it. The queue stays bounded, and the list ends the same.
        while (lines_.size() > static_cast<std::size_t>(kMaxStorageCapacity) && dropped_ > 0) {
            lines_.pop_front();
            --dropped_;
        }
        wake = !woken_;
        woken_ = true;
    }
    if (wake && wake_) wake_();
}

EventListBatch EventListFeed::take() {
    std::lock_guard lock(lock_);
    EventListBatch batch;
    batch.dropped = dropped_;
    batch.lines.assign(std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.end()));
    dropped_ = 0;
    lines_.clear();
    woken_ = false;
    return batch;
}

}  // namespace kov::hub
