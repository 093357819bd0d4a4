// Literal text in searches: finding a text in a line with memchr and memmem
// rather than a call per byte, and the text that every match of a pattern
// holds on the line where it begins, so that a search passes over whole
// lines without it before the matcher runs. Plain C++, no I/O.
#pragma once

#include <string>
#include <string_view>

#include "nib/commands/search/pattern.h"

namespace nib::search {

// The longest run of literal characters that each match must hold after its
// start, with nothing before it able to match a line end; empty when the
// pattern names none (an alternative, a group or a set comes first, or an
// element before the text may cross a line).
std::string requiredOnStartLine(const Pattern& pattern);

// The first place at or after `from` where `needle` stands in `text`
// (letter case ignored unless `exact`), or npos.
std::size_t findText(std::string_view text, std::string_view needle, std::size_t from, bool exact);

}  // namespace nib::search
