// Text values: a single text, a comma-separated list, and filename factoring
// (PRE(A,B)POST standing for PREAPOST and PREBPOST).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace kov::cli {

// Prefix and suffix around a factored group are each held to this length.
inline constexpr std::size_t kMaxFactoringAffix = 509;
// The factored values, each with a terminating byte, must stay below this.
inline constexpr std::size_t kFactoringBufferSize = 4096;

// A single text: a leading and a trailing double quote are removed.
std::string singleText(std::string_view value);

// The items of a list: a leading "(" is skipped; items are separated by ","
// with blanks and tabs around them dropped; an item may be quoted with double
// quotes or apostrophes; the list ends at ")" or the end. Empty items are
// left out.
std::vector<std::string> splitList(std::string_view value);

// Filename factoring of a list: items are split at commas outside
// parentheses, and an item PRE(A,B,...)POST yields PRE+A+POST, PRE+B+POST...
// in order. Appends to values; returns kFactoringOverflow when a prefix or
// suffix is too long or the values outgrow the factoring buffer, and
// kUnmatchedParenthesis for an item with "(" and no ")".
Status factorFilenames(std::string_view value, std::vector<std::string>& values);

// Whether value has a "(" outside quoted parts, so that a file list needs
// factoring.
bool hasFactoringGroup(std::string_view value);

}  // namespace kov::cli
