// Keyword matching: a typed word against a name that marks its shortest
// accepted abbreviation with "*". Used for qualifier words and for the
// keyword values of list qualifiers (SORT=(NAME,SIZE=D)).
#pragma once

#include <cstddef>
#include <string_view>

namespace kov::cli {

// Length of the word at the start of text: it ends at the first character
// that is not a letter, a digit, "_" or "$" (so at "=", "/", a blank, ...).
std::size_t typedWordLength(std::string_view text);

// Whether the word at the start of typed selects name. Letters compare
// without regard to case. The word must be at least as long as the part
// before "*"; once past "*", it may stop anywhere, and characters typed
// beyond the full name are not looked at ("SORTED" selects "SO*RT").
bool keywordMatches(std::string_view name, std::string_view typed);

// The "NO" form: the typed word begins with "NO" (either case) and the rest
// matches name.
bool negatedKeywordMatches(std::string_view name, std::string_view typed);

}  // namespace kov::cli
