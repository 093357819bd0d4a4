// Pending statuses, the most recent first, each with up to five text
// arguments. Printing the chain writes one line per status and empties it;
// every line after the first is marked as a continuation with "-".
#pragma once

#include <string>
#include <vector>

#include "common/status.h"
#include "kovdir/lister/console.h"

namespace kov::lister {

inline constexpr std::size_t kMaximumStatusArguments = 5;

class StatusChain {
public:
    // Adds a status in front of the chain; arguments past the fifth are dropped.
    void push(Status status, std::vector<std::string> arguments = {});
    bool empty() const { return pending_.empty(); }
    // The most recent status, or success.
    Status latest() const { return pending_.empty() ? kSuccess : pending_.front().status; }
    // The chain's lines, the most recent first; the chain is emptied.
    std::vector<std::string> takeLines();
    // Writes the chain's lines to the console.
    Status print(Console& console);

private:
    struct Pending {
        Status status;
        std::vector<std::string> arguments;
    };
    std::vector<Pending> pending_;  // the most recent first
};

}  // namespace kov::lister
