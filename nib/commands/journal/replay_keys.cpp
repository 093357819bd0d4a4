#include "nib/commands/journal/replay_keys.h"

#include <utility>

#include "nib/engine/editing_location.h"

namespace nib {

void ReplayKeys::queue(std::vector<JournalEvent> events, bool recovery) {
    if (events.empty()) return;
    segments_.push_back({std::move(events), 0, recovery, false});
}

// A replay counts as an execution level of its own, so that the text model
// and the message line know a recovery runs at the outermost level.
void ReplayKeys::leaveSegment() {
    EditSettings& settings = editSettings();
    if (segments_.front().started) {
        if (settings.executionDepth > 0) --settings.executionDepth;
        if (segments_.front().recovery) settings.journalRecovery = false;
    }
    segments_.pop_front();
}

std::optional<KeyEvent> ReplayKeys::readKey() {
    while (!segments_.empty()) {
        Segment& segment = segments_.front();
        if (segment.next >= segment.events.size()) {
            leaveSegment();
            continue;
        }
        if (!segment.started) {
            segment.started = true;
            ++editSettings().executionDepth;
            if (segment.recovery) editSettings().journalRecovery = true;
        }
        const JournalEvent& event = segment.events[segment.next++];
        if (event.position) {
            if (position_) position_(*event.position);
            continue;
        }
        if (event.file) continue;  // checked before the replay started
        if (event.menu && menuArguments_) menuArguments_(*event.menu);
        return event.key;
    }
    if (finished_) std::exchange(finished_, {})();
    return keyboard_.readKey();
}

}  // namespace nib
