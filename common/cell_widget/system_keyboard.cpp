/*
 * Reads Caps Lock from the X server's core keyboard through XKB. It gives no answer when there is
 * no application, no X11 interface, no display, or the query fails.
 */
#include "common/cell_widget/system_keyboard.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace kov {

std::optional<bool> systemCapsLock() {
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->display() == nullptr) return std::nullopt;
    XkbStateRec state{};
    if (XkbGetState(x11->display(), XkbUseCoreKbd, &state) != Success) return std::nullopt;
    return (state.locked_mods & LockMask) != 0;
}

}  // namespace kov
