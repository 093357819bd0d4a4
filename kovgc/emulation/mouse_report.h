// What a UTF-8 host hears of the mouse once it asked for it (ESC [ ? 1000,
// 1002 or 1003 h): presses, releases, drags or every move, and the wheel, as
// xterm reports them, in the old byte form or, after ESC [ ? 1006 h, as
// decimal numbers (no limit on the column, and the released button named).
#pragma once

#include <cstdint>
#include <string>

namespace kov::gc {

enum class MouseTracking : std::uint8_t {
    Off,
    Clicks,  // 1000: presses and releases, and the wheel
    Drags,   // 1002: and moves while a button is down
    Moves,   // 1003: and every move
};

enum class MouseAction : std::uint8_t { Press, Release, Move, WheelUp, WheelDown };

// The host's buttons: left, middle, right.
inline constexpr int kNoButton = -1;

struct MouseEvent {
    MouseAction action = MouseAction::Press;
    int button = kNoButton;  // pressed or released; for a move, one held down
    int row = 0;             // 0-based cell
    int column = 0;
    bool shift = false;
    bool alt = false;
    bool control = false;
};

// The bytes for the host, or empty when it does not hear of this event
// (tracking off, a move it did not ask for, a cell the byte form cannot
// name).
std::string mouseReport(const MouseEvent& event, MouseTracking tracking, bool decimal);

}  // namespace kov::gc
