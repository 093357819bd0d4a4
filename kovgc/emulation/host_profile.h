// What kind of host a site is. A Kov-32 host speaks the link and the
// terminal as the Kov-32 knows them: link bytes in the stream, code page 437
// glyphs, a 25 x 80 VT100 without wrap. A UTF-8 host is an ordinary Telnet
// host of today: no link bytes, UTF-8 text, a resizable xterm-like screen.
#pragma once

#include <cstdint>

namespace kov::gc {

enum class HostProfile : std::uint8_t {
    Kov32 = 0,
    Utf8 = 1,
};

}  // namespace kov::gc
