// Carries new event lines from the logging threads to the Events page's list.
// The event log calls the feed with its lock held, on whatever thread logged;
// the feed only queues the line and, when the queue was empty, asks the
// user-interface thread to take what is queued. The list then mirrors the
// history: lines leave at its start when the history drops them and arrive at
// its end.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "kovhub/log/event_log.h"

namespace kov::hub {

// What the list must do: drop `dropped` lines, counted from its start and
// going on into `lines` when the list runs out, then append the rest of `lines`.
struct EventListBatch {
    std::size_t dropped = 0;
    std::vector<std::string> lines;
};

// A batch applied to a list of `rowsNow` rows.
struct EventListChange {
    std::size_t removeFromStart = 0;  // rows of the list to remove
    std::size_t firstNewLine = 0;     // lines of the batch before this one are dropped unseen
};
EventListChange planEventListChange(std::size_t rowsNow, const EventListBatch& batch);

class EventListFeed final : public EventObserver {
public:
    // `wake` runs on the logging thread, once per batch; it must only post
    // work to the user-interface thread (a queued call), never call back.
    explicit EventListFeed(std::function<void()> wake) : wake_(std::move(wake)) {}

    void lineAdded(std::string_view line, std::size_t dropped) override;
    // Everything queued since the last call; called on the user-interface thread.
    EventListBatch take();

private:
    std::function<void()> wake_;
    std::mutex lock_;
    std::size_t dropped_ = 0;
    std::deque<std::string> lines_;
    bool woken_ = false;
};

}  // namespace kov::hub
