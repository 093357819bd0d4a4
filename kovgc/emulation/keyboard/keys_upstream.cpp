/*
 * Drains the keyboard ring one byte at a time into the upstream ring, beeping for each byte it
 * rejects and running the sender after every byte.
 */
#include "kovgc/emulation/keyboard/keys_upstream.h"

#include <cstdint>
#include <span>

namespace kov::gc {

void moveKeysUpstream(ByteSource& keyboardRing, ByteSink& upstream, KeyboardSession& session) {
    std::uint8_t byte = 0;
    while (keyboardRing.take(byte)) {
        if (!upstream.put(std::span(&byte, 1))) session.beep();
        session.runSender();
    }
}

}  // namespace kov::gc
