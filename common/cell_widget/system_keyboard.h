// The keyboard state that the window system keeps: whether Caps Lock is on.
// Under X11 it is read from the keyboard's locked modifiers; where the
// platform does not tell (other platforms, the offscreen one of the tests)
// there is no answer and the client goes on tracking the presses it sees.
#pragma once

#include <optional>

namespace kov::gui {

std::optional<bool> systemCapsLock();

}  // namespace kov::gui
