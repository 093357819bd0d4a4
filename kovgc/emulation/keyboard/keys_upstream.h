// The tick's step that hands typed keys to the sender: the keyboard ring is
// moved into the upstream ring byte by byte, the sender running after each
// byte. A byte the upstream ring cannot take (it already holds its 2048
// bytes, typically because the host has stopped the client) is dropped with a
// beep, one beep per byte, so the typist hears that keys are being lost.
#pragma once

#include "kovgc/emulation/keyboard/keyboard_ports.h"

namespace kov::gc {

void moveKeysUpstream(ByteSource& keyboardRing, ByteSink& upstream, KeyboardSession& session);

}  // namespace kov::gc
