// The Events page: file logging, the storage capacity, and the counters
// "Active threads:" and "Allocated memory:".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kovhub/ui/control_messages.h"
#include "kovhub/ui/server_handle.h"

namespace kov::hub {

inline constexpr char kFileLoggingLabel[] = "Write to file event.log:";
inline constexpr char kStorageCapacityLabel[] = "Storage capacity:";
inline constexpr char kActiveThreadsLabel[] = "Active threads:";
inline constexpr char kAllocatedMemoryLabel[] = "Allocated memory:";
// How often the counters are read while the page is shown.
inline constexpr int kCounterRefreshMilliseconds = 100;

struct EventsPageValues {
    bool fileLogging = false;
    std::string storageCapacity;  // the edit field's text
};

EventsPageValues readEventsPage(const Configuration& configuration);

// The line count an entry asks for, brought into 42..5000: a number with an
// optional sign and blanks around it; any size, so that a long row of nines
// still means "as many as allowed". nullopt for anything else.
std::optional<std::int32_t> parseStorageCapacity(std::string_view text);

// Checks what accepting would refuse, so a sheet can refuse before it takes
// any page.
control::Outcome checkEventsPage(const EventsPageValues& values);

// A changed capacity (after the clamp) and a changed file-logging box are
// taken; when either changed the configuration is saved and file logging
// follows the box. An unreadable capacity takes nothing.
control::Outcome acceptEventsPage(HubState& state, const EventsPageValues& values);

// The two counters as the page shows them, read on every tick and redrawn
// only when a value changed.
struct CounterTexts {
    std::optional<std::string> activeThreads;    // set when it changed
    std::optional<std::string> allocatedMemory;  // set when it changed
};

class ServerCounters {
public:
    explicit ServerCounters(const ServerControl& control) : control_(control) {}
    // Reads both values; the first reading reports both.
    CounterTexts refresh();

private:
    const ServerControl& control_;
    std::optional<std::int32_t> threads_;
    std::optional<std::size_t> bytes_;
};

}  // namespace kov::hub
