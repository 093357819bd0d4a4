// Wildcard matching of entry names, without regard to the case of a-z.
//
// Two dialects share one matcher:
//   Kov-32 name patterns (recursive searches):
//     "*"  any run of characters, none included
//     "%"  exactly one character
//     "?"  one character, or nothing at the end of the name
//     "*" and "*.*" alone match every name, dotted or not ("README" too)
//   Host directory search wildcards, as a Windows search reads them:
//     the same, except that "%" is an ordinary character.
// Matching takes time proportional to pattern length times name length at
// worst; no pattern makes it explode.
#pragma once

#include <string_view>

namespace kov {

bool matchNamePattern(std::string_view pattern, std::string_view name);

bool matchHostWildcard(std::string_view pattern, std::string_view name);

}  // namespace kov
