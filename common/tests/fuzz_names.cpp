// Fuzzes name merging and wildcard matching. Input: one byte choosing the
// room (even 300, odd 400), then name, default, pattern and entry name
// separated by newlines. Asserts that a merged name fits its room, that the
// split components lie inside their text, and that the matcher agrees with
// the plain recursive reading of the wildcard rules on short inputs.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/ascii_case.h"
#include "common/kov_names.h"
#include "common/name_pattern.h"

namespace {

// The rules read literally: exponential, so only for short inputs.
bool reference(std::string_view p, std::string_view n, bool percent) {
    if (p.empty()) return n.empty();
    char c = p.front();
    if (c == '*') {
        while (!p.empty() && p.front() == '*') p.remove_prefix(1);
        if (p.empty()) return true;
        for (std::size_t i = 0; i <= n.size(); ++i)
            if (reference(p, n.substr(i), percent)) return true;
        return false;
    }
    if (c == '?') return reference(p.substr(1), n.empty() ? n : n.substr(1), percent);
    if (n.empty()) return false;
    if ((c == '%' && percent) || kov::upperAscii(c) == kov::upperAscii(n.front())) return reference(p.substr(1), n.substr(1), percent);
    return false;
}

std::string_view nextField(std::string_view& rest) {
    std::size_t end = rest.find('\n');
    std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return field;
}

bool inside(std::string_view part, std::string_view text) {
    return part.empty() || (part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t room = data[0] % 2 == 0 ? kov::kChannelMergeRoom : kov::kMergeRoom;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view name = nextField(rest);
    std::string_view defaultName = nextField(rest);
    std::string_view pattern = nextField(rest);
    std::string_view entry = nextField(rest);

    for (std::string_view text : {name, defaultName}) {
        kov::NameParts parts = kov::splitName(text);
        for (std::string_view part : {parts.node, parts.device, parts.directory, parts.name, parts.type})
            if (!inside(part, text)) std::abort();
    }
    std::string merged = kov::mergeNames(name, defaultName, room);
    if (merged.size() > room) std::abort();

    bool kov = kov::matchNamePattern(pattern, entry);
    bool host = kov::matchHostWildcard(pattern, entry);
    if (!kov::matchNamePattern(pattern, pattern) || !kov::matchHostWildcard(pattern, pattern)) std::abort();
    if (pattern.size() <= 10 && entry.size() <= 14) {
        bool whole = pattern == "*" || pattern == "*.*";
        if (kov != (whole || pattern == entry || reference(pattern, entry, true))) std::abort();
        if (host != (pattern == "*.*" || reference(pattern, entry, false))) std::abort();
    }
    (void)kov::matchNamePattern(pattern, merged);
    return 0;
}
