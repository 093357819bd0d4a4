// The keyboard state that the window system keeps: whether Caps Lock is on.
// Under X11 it is read from the keyboard's locked modifiers; where the
// platform does not tell (other platforms, the offscreen one of the tests)
// there is no answer and the window programs go on tracking the presses
// they see.
#pragma once

#include <optional>

namespace kov {

std::optional<bool> systemCapsLock();

}  // namespace kov
