/*
 * Turns the configuration into the Events page's values and back, and formats the two counters.
 * parseStorageCapacity is the only reading of the capacity text and is shared by checkEventsPage
 * and acceptEventsPage, so the check refuses exactly what accepting would. ServerCounters keeps
 * the last readings so it can report only changes.
 */
#include "kovhub/ui/events_page_model.h"

#include <limits>

namespace kov::hub {

EventsPageValues readEventsPage(const Configuration& configuration) {
    return {configuration.fileLogging(), std::to_string(configuration.storageCapacity())};
}

std::optional<std::int32_t> parseStorageCapacity(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A sign or blanks alone, such as "-" or "  ", read as no number.
    if (text.empty()) return std::nullopt;
    // Saturates instead of overflowing: every digit past the bound keeps it there.
    constexpr std::int64_t kSaturated = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "99999999999" the value reaches 2147483647 at the tenth digit and stays there; "-7"
        // gives -7. Both go to the clamp.
        value = std::min(kSaturated, value * 10 + (c - '0'));
    }
    return clampStorageCapacity(negative ? -value : value);
}

control::Outcome checkEventsPage(const EventsPageValues& values) {
    if (!parseStorageCapacity(values.storageCapacity)) return control::failure(control::kBadCapacity, {values.storageCapacity});
    return control::success();
}

control::Outcome acceptEventsPage(HubState& state, const EventsPageValues& values) {
    std::optional<std::int32_t> capacity = parseStorageCapacity(values.storageCapacity);
    if (!capacity) return control::failure(control::kBadCapacity, {values.storageCapacity});

    Configuration& configuration = state.configuration;
    const bool capacityChanged = *capacity != configuration.storageCapacity();
    const bool fileLoggingChanged = values.fileLogging != configuration.fileLogging();
    // An unchanged pair returns before any save, so OK on an untouched page writes nothing.
    if (!capacityChanged && !fileLoggingChanged) return control::success();

    configuration.setStorageCapacity(*capacity);
    configuration.setFileLogging(values.fileLogging);
    int error = saveConfigurationFile(configuration, state.files.configurationFile);
    // File logging is switched even when the save failed, because the configuration already holds
    // the new values.
    if (state.log) state.log->switchFileLogging();
    if (error) return control::saveFailure(state.files.configurationFile, error);
    return control::success();
}

CounterTexts ServerCounters::refresh() {
    CounterTexts texts;
    std::int32_t threads = control_.activeConnections();
    std::size_t bytes = control_.bytesInUse();
    // An empty optional never equals a reading, so the first call fills both texts.
    if (threads_ != threads) texts.activeThreads = std::to_string(threads);
    if (bytes_ != bytes) texts.allocatedMemory = std::to_string(bytes);
    threads_ = threads;
    bytes_ = bytes;
    return texts;
}

}  // namespace kov::hub
