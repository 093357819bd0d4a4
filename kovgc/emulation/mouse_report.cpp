/*
 * Turns a mouse event into an xterm report. Heard filters the event by tracking mode, buttonCode
 * folds the action and modifiers into one number, and mouseReport writes it with a 1-based column
 * and row in either the decimal or the byte form.
 */
#include "kovgc/emulation/mouse_report.h"

namespace kov::gc {
namespace {

// Added to the button code.
constexpr int kShift = 4;
constexpr int kAlt = 8;
constexpr int kControl = 16;
constexpr int kMotion = 32;
constexpr int kWheel = 64;
// The byte form's code for "a button was released" and for a move with none down.
constexpr int kReleased = 3;
// The byte form sends each number plus 32 in one byte.
constexpr int kByteOffset = 32;
constexpr int kByteFormLimit = 255 - kByteOffset;

bool heard(const MouseEvent& event, MouseTracking tracking) {
    switch (tracking) {
    case MouseTracking::Off: return false;
    case MouseTracking::Clicks: return event.action != MouseAction::Move;
    case MouseTracking::Drags: return event.action != MouseAction::Move || event.button != kNoButton;
    case MouseTracking::Moves: return true;
    }
    return false;
}

int buttonCode(const MouseEvent& event, bool decimal) {
    // Example: a move with no button down gives 3 + 32 = 35, or 39 with Shift held.
    int code = event.button == kNoButton ? kReleased : event.button;
    switch (event.action) {
    case MouseAction::Press: break;
    case MouseAction::Release: code = decimal ? code : kReleased; break;
    case MouseAction::Move: code += kMotion; break;
    case MouseAction::WheelUp: code = kWheel; break;
    case MouseAction::WheelDown: code = kWheel + 1; break;
    }
    return code + (event.shift ? kShift : 0) + (event.alt ? kAlt : 0) + (event.control ? kControl : 0);
}

}  // namespace

std::string mouseReport(const MouseEvent& event, MouseTracking tracking, bool decimal) {
    if (!heard(event, tracking) || event.row < 0 || event.column < 0) return {};
    const int code = buttonCode(event, decimal);
    const int column = event.column + 1;
    const int row = event.row + 1;
    if (decimal) {
        const char final = event.action == MouseAction::Release ? 'm' : 'M';
        return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" + std::to_string(row) + final;
    }
    // kByteFormLimit is 223, so the byte form can name a column or row of at most 223; a farther
    // cell gives no report.
    if (column > kByteFormLimit || row > kByteFormLimit) return {};
    std::string report = "\x1b[M";
    // Example: a left press (button 0) at 0-based row 4, column 9 sends ESC [ M followed by bytes
    // 32, 42 and 37; the decimal form sends ESC [ < 0;10;5M.
    for (int value : {code, column, row}) report += static_cast<char>(value + kByteOffset);
    return report;
}

}  // namespace kov::gc
