// The mouse as a UTF-8 host hears it: which events each tracking mode
// passes, the button codes with their modifiers, the byte and decimal forms.
#include <gtest/gtest.h>

#include <string>

#include "kovgc/emulation/mouse_report.h"

namespace kov::gc {
namespace {

// Builds an event with every modifier flag left at its default, so only the cases that set shift,
// alt or control get modifier bits.
MouseEvent at(MouseAction action, int button, int row, int column) {
    MouseEvent event;
    event.action = action;
    event.button = button;
    event.row = row;
    event.column = column;
    return event;
}

// The byte form adds 32 to the button and 33 to the zero-based column and row, column first. The
// left press at row 4, column 9 gives ' ' (0 + 32), '*' (9 + 33 = 42) and '%' (4 + 33 = 37). The
// decimal form instead writes the button, then column + 1, then row + 1, ending in 'M' for a press
// or 'm' for a release.
TEST(MouseReport, EachModeHearsItsEvents) {
    // Each case names the event, the tracking mode and the form, and gives the exact report
    // expected, where empty means nothing is sent.
    struct ModeCase {
        const char* name;
        MouseEvent event;
        MouseTracking tracking;
        bool decimal;
        std::string report;
    } const cases[] = {
        {"off", at(MouseAction::Press, 0, 0, 0), MouseTracking::Off, false, ""},
        {"left press, byte form", at(MouseAction::Press, 0, 4, 9), MouseTracking::Clicks, false, "\x1b[M *%"},
        {"release names no button in the byte form", at(MouseAction::Release, 2, 0, 0), MouseTracking::Clicks, false,
         "\x1b[M#!!"},
        {"release, decimal form", at(MouseAction::Release, 2, 0, 0), MouseTracking::Clicks, true, "\x1b[<2;1;1m"},
        {"middle press, decimal form", at(MouseAction::Press, 1, 29, 299), MouseTracking::Clicks, true,
         "\x1b[<1;300;30M"},
        {"wheel", at(MouseAction::WheelDown, kNoButton, 0, 0), MouseTracking::Clicks, true, "\x1b[<65;1;1M"},
        {"clicks mode hears no drag", at(MouseAction::Move, 0, 1, 1), MouseTracking::Clicks, false, ""},
        {"drag", at(MouseAction::Move, 0, 1, 1), MouseTracking::Drags, false, "\x1b[M@\"\""},
        {"drags mode hears no bare move", at(MouseAction::Move, kNoButton, 1, 1), MouseTracking::Drags, false, ""},
        {"bare move", at(MouseAction::Move, kNoButton, 1, 1), MouseTracking::Moves, true, "\x1b[<35;2;2M"},
        {"beyond the byte form", at(MouseAction::Press, 0, 0, 223), MouseTracking::Clicks, false, ""},
        {"last cell of the byte form", at(MouseAction::Press, 0, 0, 222), MouseTracking::Clicks, false,
         std::string("\x1b[M ") + static_cast<char>(255) + "!"},
    };
    // SCOPED_TRACE labels a failing case with its name, so the loop shows which row broke.
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mouseReport(c.event, c.tracking, c.decimal), c.report);
    }
}

// Modifier bits add to the button code: 4 for shift, 8 for alt and 16 for control, so a left press
// with all three gives 0 + 4 + 8 + 16 = 28.
TEST(MouseReport, ModifiersAddToTheButton) {
    MouseEvent event = at(MouseAction::Press, 0, 0, 0);
    event.shift = true;
    event.alt = true;
    event.control = true;
    EXPECT_EQ(mouseReport(event, MouseTracking::Clicks, true), "\x1b[<28;1;1M");
}

}  // namespace
}  // namespace kov::gc
