#include "common/name_pattern.h"

#include <cstddef>

#include "common/ascii_case.h"

namespace kov {
namespace {

// Greedy matching with one backtrack point, the latest "*": when the text
// after a "*" fails, that "*" takes one more character and the rest is
// tried again. Every other pattern character matches in exactly one way at
// a given place ("?" may be empty only at the end of the name), so the
// latest "*" is the only choice that ever needs revisiting.
bool match(std::string_view pattern, std::string_view name, bool percentIsWildcard) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starPattern = std::string_view::npos;
    std::size_t starName = 0;
    while (true) {
        if (p < pattern.size()) {
            char c = pattern[p];
            if (c == '*') {
                while (p < pattern.size() && pattern[p] == '*') ++p;
                starPattern = p;
                starName = n;
                continue;
            }
            if (n < name.size()) {
                if (c == '?' || (c == '%' && percentIsWildcard) || upperAscii(c) == upperAscii(name[n])) {
                    ++p;
                    ++n;
                    continue;
                }
            } else if (c == '?') {
                ++p;  // nothing left to take: "?" matches the empty end
                continue;
            }
        } else if (n == name.size()) {
            return true;
        }
        if (starPattern == std::string_view::npos || starName >= name.size()) return false;
        p = starPattern;
        n = ++starName;
    }
}

}  // namespace

bool matchNamePattern(std::string_view pattern, std::string_view name) {
    if (pattern == "*" || pattern == "*.*" || pattern == name) return true;
    return match(pattern, name, true);
}

bool matchHostWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    return match(pattern, name, false);
}

}  // namespace kov
