// The key source of the editor while a journal or an EXECUTE file replays:
// their keystrokes come first, as if typed, and the keyboard takes over when
// they run out. Replayed keystrokes never reach the journal, which sees only
// what the keyboard reads.
//
// While a recovery replays at its outermost level the recovering flag is set
// (messages are not shown, the end of a buffer may still grow); the keys
// that answered "Press a key..." in the session come back to the same pause.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "nib/commands/journal/journal_stream.h"
#include "nib/engine/display/key_source.h"

namespace nib {

class ReplayKeys : public KeySource {
public:
    using MenuArguments = std::function<void(const MenuCommand&)>;
    using Finished = std::function<void()>;

    explicit ReplayKeys(KeySource& keyboard) : keyboard_(keyboard) {}

    // A replayed menu choice hands its count and text over before its
    // function code is read, as the keyboard does.
    void onMenuArguments(MenuArguments hook) { menuArguments_ = std::move(hook); }
    // A position in the stream moves the editing location there.
    void onPosition(std::function<void(JournalPosition)> hook) { position_ = std::move(hook); }
    // Called once, when a key is wanted and no replayed keystroke is left
    // (at once when nothing is queued: a program ran before).
    void onFinished(Finished hook) { finished_ = std::move(hook); }

    // Queues the keystrokes of a file; replays run in the order queued.
    void queue(std::vector<JournalEvent> events, bool recovery);
    bool replaying() const { return !segments_.empty(); }

    std::optional<KeyEvent> readKey() override;

private:
    struct Segment {
        std::vector<JournalEvent> events;
        std::size_t next = 0;
        bool recovery = false;
        bool started = false;
    };
    void leaveSegment();

    KeySource& keyboard_;
    std::deque<Segment> segments_;
    MenuArguments menuArguments_;
    Finished finished_;
    std::function<void(JournalPosition)> position_;
};

}  // namespace nib
