// The host output the benchmark plays: text lines with some colour changes,
// as a host lists a file or a log, in the VT100 language of a Telnet
// session, ended by a marker that shows when the screen model has taken the
// last byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "kovgc/emulation/screen_model.h"

namespace kov::bench {

// The last line of the stream: the screen is cleared, then this text is
// written at the top left. It cannot be on the screen before the end.
inline constexpr std::string_view kEndMarker = "KOVGC BENCH: END OF STREAM";

// About `size` bytes of lines of 20 to 79 printable characters ended by
// CR LF (the screen scrolls at every line), a colour change every few
// lines, then the end marker. The same bytes on every run.
std::vector<std::uint8_t> hostStream(std::size_t size);

// The same for a UTF-8 host: lines of ASCII words mixed with two-, three-
// and four-byte characters (accented letters, dashes and arrows, box
// drawing, wide CJK characters), each line narrower than 80 cells.
std::vector<std::uint8_t> utf8HostStream(std::size_t size);

bool showsEndMarker(const gc::ScreenModel& model);

// A digest of the visible screen (characters and colours of every cell), so
// that the two ways of feeding the stream can be seen to agree.
std::uint64_t screenDigest(const gc::ScreenModel& model);

}  // namespace kov::bench
