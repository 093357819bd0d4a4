// The width of listing text in characters. Host names are UTF-8: a
// character may take several bytes, and a name cut to a column keeps its
// characters whole. A byte that does not begin a valid sequence counts as a
// character of its own, so any name has a width.
#pragma once

#include <cstddef>
#include <string_view>

namespace kov::lister {

// The number of characters of a text.
std::size_t characterCount(std::string_view text);

// The bytes that the first `characters` characters of a text take (the
// whole text when it has fewer).
std::size_t bytesOfCharacters(std::string_view text, std::size_t characters);

}  // namespace kov::lister
